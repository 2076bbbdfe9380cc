/*
 * Texts written as ${key} are looked up in the selected language table, and these tests follow
 * that lookup from the bare functions to the controls on screen. A key that the table lacks goes
 * first to the window that owns the control, then to the registered hook, and otherwise the text
 * stays as written. Controls keep the key and resolve it when their display text is read, so a
 * change of language needs no rebuilt layout. The tables and the hook are shared by all windows,
 * so a test has to select a language before it reads texts.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CMenuWnd.h"

namespace {

namespace language = toolkit::language;
using toolkit_test::Layout;
using toolkit_test::TestWindow;

const char* kChinese = R"(<?xml version="1.0" encoding="utf-8"?>
<Language>
  <Text key="tips">提示</Text>
  <Text key="confirm">确定</Text>
  <Text key="load_scene_tips1">载入场景 %d (%ls)?</Text>
</Language>)";

// The "spaced" entry exists in this table alone; its outer and doubled blanks must survive
// parsing.
const char* kEnglish = R"(<?xml version="1.0" encoding="utf-8"?>
<Language>
  <Text key="tips">Tips</Text>
  <Text key="confirm">Confirm</Text>
  <Text key="load_scene_tips1">Load scene %d (%ls)?</Text>
  <Text key="spaced">  two  words </Text>
</Language>)";

class LanguageTest : public toolkit_test::ToolkitTest {
protected:
    // Both tables are registered but none is selected, so a test starts with an empty current
    // name.
    void SetUp() override {
        ToolkitTest::SetUp();
        UseSkin({{"lan/lan_cn.xml", kChinese},
                 {"lan/lan_en.xml", kEnglish},
                 {"xml/menu.xml",
                  "<Window size=\"100,0\"><Menu><MenuElement name=\"m\" text=\"${confirm}\"/>"
                  "</Menu></Window>"}});
        ASSERT_TRUE(language::Register(L"cn_zh", L"lan/lan_cn.xml"));
        // The path differs from the skin's "lan/lan_en.xml" in case and separator and must still
        // find that file.
        ASSERT_TRUE(language::Register(L"en", L"lan\\LAN_EN.xml"));
    }
};

// Answers for keys the tables lack.
class Query : public toolkit::IQueryControlText {
public:
    std::optional<std::wstring> QueryControlText(std::wstring_view key) override {
        // The view is copied into a string of its own, because the record outlives the call.
        asked.emplace_back(key);
        if (key == L"known_only_here") return L"from the hook";
        return std::nullopt;
    }
    std::vector<std::wstring> asked;
};

// A key is accepted with or without its ${} wrapping. Selecting an unknown name fails and leaves
// the current table in force, and registering a file that the skin lacks fails too.
TEST_F(LanguageTest, TablesAreSelectedByNameAndKeysLookedUpInTheCurrentOne) {
    EXPECT_EQ(language::CurrentName(), L"");
    EXPECT_TRUE(language::Select(L"en"));
    EXPECT_EQ(language::Text(L"${tips}"), L"Tips");
    EXPECT_EQ(language::Text(L"tips"), L"Tips");
    EXPECT_EQ(language::Text(L"spaced"), L"  two  words ");
    EXPECT_TRUE(language::Select(L"cn_zh"));
    EXPECT_EQ(language::CurrentName(), L"cn_zh");
    EXPECT_EQ(language::Text(L"${tips}"), L"提示");
    EXPECT_FALSE(language::Select(L"fr"));
    EXPECT_EQ(language::CurrentName(), L"cn_zh");
    EXPECT_FALSE(language::Register(L"de", L"lan/lan_de.xml"));
}

TEST_F(LanguageTest, MissingKeysAskTheHookAndOtherwiseStayAsWritten) {
    language::Select(L"en");
    Query query;
    language::SetTextQuery(&query);
    EXPECT_EQ(language::Text(L"${known_only_here}"), L"from the hook");
    EXPECT_EQ(language::Text(L"${nowhere}"), L"${nowhere}");
    // The hook gets the bare key without its wrapping, and is asked once for each lookup that the
    // table could not answer.
    EXPECT_EQ(query.asked, (std::vector<std::wstring>{L"known_only_here", L"nowhere"}));
    // With the hook gone, the key it answered a moment ago comes back as written, wrapping
    // included.
    language::ForgetTextQuery(&query);
    EXPECT_EQ(language::Text(L"${known_only_here}"), L"${known_only_here}");
}

// A window with answers of its own for keys the tables lack.
class AnsweringWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
    std::optional<std::wstring> LookUpControlText(std::wstring_view key) override {
        asked.emplace_back(key);
        if (key == L"window_key") return L"from the window";
        return std::nullopt;
    }
    std::vector<std::wstring> asked;
};

// Four labels cover the four outcomes: answered by the window, by the hook, by nobody, and by the
// table.
TEST_F(LanguageTest, AWindowIsAskedForMissingKeysOfItsOwnTextsBeforeTheHook) {
    language::Select(L"en");
    Query hook;
    language::SetTextQuery(&hook);
    const std::wstring layout = Layout(
        L"<Label name=\"own\" text=\"${window_key}\"/><Label name=\"shared\" text=\"${known_only_here}\"/>"
        L"<Label name=\"none\" text=\"[${nowhere}]\"/><Label name=\"table\" text=\"${tips}\"/>");
    AnsweringWindow answering(layout);
    TestWindow plain(layout);
    ASSERT_TRUE(answering.Create(HWND(), L"answering", toolkit::WS_POPUP, 0));
    ASSERT_TRUE(plain.Create(HWND(), L"plain", toolkit::WS_POPUP, 0));
    // Display texts are read afresh on each call, so every call repeats the lookups and adds to
    // the records of who was asked.
    const auto texts = [](TestWindow& window) {
        std::vector<std::wstring> shown;
        for (const wchar_t* name : {L"own", L"shared", L"none", L"table"})
            shown.push_back(window.Find(name)->GetDisplayText());
        return shown;
    };

    EXPECT_EQ(texts(answering),
              (std::vector<std::wstring>{L"from the window", L"from the hook", L"[${nowhere}]", L"Tips"}));
    // "tips" is missing from this list because the table answered it.
    EXPECT_EQ(answering.asked, (std::vector<std::wstring>{L"window_key", L"known_only_here", L"nowhere"}));
    // "window_key" stopped at the window and did not reach the hook. This has to be checked before
    // the plain window is read, as its lookups go to the same hook.
    EXPECT_EQ(hook.asked, (std::vector<std::wstring>{L"known_only_here", L"nowhere"}));
    // Another window's texts never reach this window's answers.
    EXPECT_EQ(texts(plain), (std::vector<std::wstring>{L"${window_key}", L"from the hook", L"[${nowhere}]", L"Tips"}));
    // A window that is also the hook is asked once.
    language::SetTextQuery(&answering);
    // Clearing the record makes the check below count the questions of a single lookup.
    answering.asked.clear();
    EXPECT_EQ(answering.Find(L"none")->GetDisplayText(), L"[${nowhere}]");
    EXPECT_EQ(answering.asked, std::vector<std::wstring>{L"nowhere"});
}

// Resolve works on a whole text and replaces keys wherever they stand, so "[${tips}|${confirm}]"
// becomes "[Tips|Confirm]". An opening without its closing brace is ordinary text.
TEST_F(LanguageTest, ResolveReplacesEveryKeyInAText) {
    language::Select(L"en");
    struct Case {
        const wchar_t* text;
        const wchar_t* resolved;
    };
    const Case cases[] = {
        {L"${tips}", L"Tips"},
        {L"[${tips}|${confirm}]", L"[Tips|Confirm]"},
        {L"no keys", L"no keys"},
        {L"${unterminated", L"${unterminated"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(language::Resolve(c.text), c.resolved);
}

TEST_F(LanguageTest, SwitchingTheLanguageRetextsAWindowItsComboAndItsMenu) {
    language::Select(L"en");
    TestWindow window(
        Layout(L"<Label name=\"title\" text=\"${tips}\" height=\"30\"/>"
               L"<Button name=\"ok\" text=\"${confirm}\" height=\"30\"/>"
               L"<Combo name=\"combo\" height=\"30\"><ListLabelElement name=\"item\" text=\"${tips}\"/>"
               L"</Combo>"));
    ASSERT_TRUE(window.Create(HWND(), L"texts", toolkit::WS_POPUP, 0));
    toolkit::CMenuWnd menu;
    // The menu is initialised but not shown; its items can already be found and read.
    ASSERT_TRUE(menu.Init(L"xml/menu.xml", {0, 0}, &window.GetPaintManager()));
    auto* combo = window.Find<toolkit::CComboUI>(L"combo");
    // The selection gives the combo the item's text, which the check further down reads back as
    // the unresolved key.
    combo->SelectItem(0);
    const auto texts = [&] {
        return std::vector<std::wstring>{window.Find(L"title")->GetDisplayText(), window.Find(L"ok")->GetDisplayText(),
                                         window.Find(L"item")->GetDisplayText(),
                                         menu.FindMenuItem(L"m")->GetDisplayText()};
    };
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"Tips", L"Confirm", L"Tips", L"Confirm"}));
    language::Select(L"cn_zh");
    // The repaint is requested here by hand; the last check of the test looks for its mark on the
    // headless window.
    window.GetPaintManager().Invalidate();
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"提示", L"确定", L"提示", L"确定"}));
    // GetText still returns the key after the switch: resolving leaves the stored text alone, and
    // so the next switch can work as well.
    EXPECT_EQ(window.Find(L"title")->GetText(), L"${tips}");
    EXPECT_EQ(combo->GetText(), L"${tips}");
    EXPECT_FALSE(backend.Find(window.GetHWND())->invalidated.empty());
}

}  // namespace
