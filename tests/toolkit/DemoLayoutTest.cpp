// A small window that shows every control kind in its states, rendered headless and compared with its
// reference pictures at 100 and 200 per cent; its combo's drop-down and a popup menu too. See
// GoldenImage.h to write the references anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GoldenImage.h"
#include "PaintTestSupport.h"
#include "platform/TextCodec.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuWnd.h"
#include "toolkit/ComboDropWnd.h"

namespace {

using toolkit::HeadlessBackend;
using toolkit_test::TestWindow;

// The window under test, 520 by 400 layout units. States that an attribute can express, such as
// enabled, selected and value, are written here, while hot, pushed, focus and the current items
// are set in SetUp through the names. Texts like ${title} come from the language file. The
// progress bar from -600 to 0 at -150 is three quarters full. A change to anything visible here
// changes the window's pictures at both scales, so their references must then be written anew.
const char* kDemoLayout = R"(<Window size="520,400" caption="0,0,0,30">
  <Font id="0" name="WenQuanYi Micro Hei" size="12" default="true"/>
  <Font id="1" name="WenQuanYi Micro Hei" size="14" bold="true"/>
  <VerticalLayout bkcolor="#F7F8FA">
    <HorizontalLayout height="30" bkcolor="#2B3A4A" inset="10,0,4,0">
      <Label text="${title}" font="1" textcolor="#FFFFFF"/>
      <Button name="closebtn" width="30" text="X" textcolor="#FFFFFF" hotbkcolor="#E04040"/>
    </HorizontalLayout>
    <VerticalLayout inset="10,8,10,8" childpadding="6">
      <HorizontalLayout height="24" childpadding="6">
        <Label text="left" textpadding="4,0,0,0" bkcolor="#E8ECF0"/>
        <Label text="centre" align="center" bkcolor="#E8ECF0" bordersize="1" bordercolor="#8090A0"/>
        <Label text="right" align="right" textpadding="0,0,4,0" bkcolor="#E8ECF0"/>
        <Label text="an ellipsis ends this" endellipsis="true"/>
        <Label text="disabled" enabled="false"/>
      </HorizontalLayout>
      <HorizontalLayout height="28" childpadding="6">
        <Button name="plain" text="Button" bkcolor="#DDE3EA" hotbkcolor="#C9D3DE" pushedbkcolor="#B0BECC"/>
        <Button name="hot" text="Hot" bkcolor="#DDE3EA" hotbkcolor="#C9D3DE" hottextcolor="#1060C0"/>
        <Button name="pushed" text="Pushed" bkcolor="#DDE3EA" pushedbkcolor="#B0BECC"/>
        <Button name="disabled" text="Disabled" bkcolor="#DDE3EA" enabled="false"/>
        <Button name="flat" text="Flat hot"/>
        <Button name="image" width="60" normalimage="file='img/face.png' source='0,0,20,10'"
                hotimage="file='img/face.png' source='20,0,40,10'"/>
        <Button name="icon" width="28" foreimage="file='img/icon.png' dest='6,6,22,22'"/>
      </HorizontalLayout>
      <HorizontalLayout height="22" childpadding="6">
        <CheckBox text="check"/>
        <CheckBox text="checked" selected="true"/>
        <Option text="radio a" group="demo"/>
        <Option text="radio b" group="demo" selected="true"/>
        <CheckBox text="off" selected="true" enabled="false"/>
        <Option text="tab" selected="true" selectedbkcolor="#2F7FD9" selectedtextcolor="#FFFFFF" align="center"/>
      </HorizontalLayout>
      <HorizontalLayout height="24" childpadding="6">
        <Edit name="edit" text="some text"/>
        <Edit name="focused" text="selected part"/>
        <Edit text="secret" password="true"/>
        <Edit text="disabled" enabled="false"/>
        <Edit text="own look" bkcolor="#FFF6D5" textcolor="#704000" textpadding="6,0,6,0" align="right"/>
      </HorizontalLayout>
      <HorizontalLayout height="70" childpadding="10">
        <VerticalLayout childpadding="6">
          <Slider height="20" value="30" thumbsize="14,14"/>
          <Slider height="20" value="70" thumbsize="10,18" bkcolor="#C0C8D0" forecolor="#E08020"/>
          <Slider height="20" value="50" thumbsize="14,14" enabled="false"/>
        </VerticalLayout>
        <Slider width="24" hor="false" value="60" thumbsize="14,14"/>
        <VerticalLayout childpadding="8">
          <Progress height="12" value="40"/>
          <Progress height="12" min="-600" max="0" value="-150" bkcolor="#E0E4E8" forecolor="#40A060"/>
          <Progress height="16" value="65" bkcolor="#303840" forecolor="#2F7FD9" text="65 %" textcolor="#FFFFFF"
                    align="center"/>
        </VerticalLayout>
        <Progress width="14" hor="false" value="75"/>
      </HorizontalLayout>
      <HorizontalLayout height="104" childpadding="10">
        <VerticalLayout width="150" childpadding="8">
          <Combo name="combo" height="24">
            <ListLabelElement text="${first}"/>
            <ListLabelElement text="second"/>
            <ListLabelElement text="third" textcolor="#C03030"/>
          </Combo>
          <Combo name="combo_off" height="24" enabled="false">
            <ListLabelElement text="disabled"/>
          </Combo>
          <Control height="36" bkimage="file='img/face.png' source='0,0,20,10' dest='0,0,60,36'"/>
        </VerticalLayout>
        <List name="list" bordersize="1" bordercolor="#B0B8C0">
          <ListHeader height="22">
            <Label text="Name" textpadding="6,0,0,0"/>
            <Label text="Value" width="80"/>
          </ListHeader>
          <ListContainerElement name="listitem0" height="22">
            <Label name="name" text="Scene 1" textpadding="6,0,0,0"/><Label name="value" text="-3 dB" width="80"/>
          </ListContainerElement>
          <ListContainerElement name="listitem1" height="22">
            <Label name="name" text="${second}" textpadding="6,0,0,0"/><Label name="value" text="0 dB" width="80"/>
          </ListContainerElement>
          <ListContainerElement name="listitem2" height="22">
            <Label name="name" text="Scene 3" textpadding="6,0,0,0"/><Label name="value" text="+6 dB" width="80"/>
          </ListContainerElement>
        </List>
      </HorizontalLayout>
    </VerticalLayout>
  </VerticalLayout>
</Window>)";

// The popup menu, read by the menu test as xml/menu.xml. It has an entry with an icon, one to be
// checked, one to be disabled and one with a submenu. The checked and disabled states are not in
// the text: the test sets them by name.
const char* kMenuLayout = R"(<Window size="150,0">
  <Menu>
    <MenuElement name="load" text="${first}" icon="img/icon.png" iconsize="16,16"/>
    <MenuElement name="checked" text="checked"/>
    <MenuElement name="off" text="disabled"/>
    <MenuElement name="more" text="more">
      <MenuElement name="inner" text="inner"/>
    </MenuElement>
  </Menu>
</Window>)";

// Texts for the keys used in both layouts. The key "first" serves a combo item as well as a menu
// entry, and two of the texts mix Chinese with Latin letters, so the pictures also cover drawing
// both scripts in one line.
const char* kLanguage = R"(<Language>
  <Text key="title">演示 Demo</Text>
  <Text key="first">第一 first</Text>
  <Text key="second">second row</Text>
</Language>)";

// The same machine renders exactly alike; this leaves room for another build of the font stack.
constexpr testing_support::GoldenTolerance kTolerance{16, 0.001};

// Runs each picture test once per scale, with the parameter in per cent. SetUp brings the window
// into a fixed set of states, a test opens or moves to what it wants to show, the backend renders
// the window concerned, and Matches saves the frame and compares it with the reference of that
// scale. The main window, the drop-down and the menu are separate windows, so each is rendered
// through its own handle.
class DemoLayout : public toolkit_test::ToolkitTest, public testing::WithParamInterface<int> {
protected:
    // The order counts. The skin and the language are in place before the window is created from a
    // layout that refers to them, the scale is set before it is shown, and the states come last,
    // once the controls exist. If an assertion fails here, the test body is not run.
    void SetUp() override {
        ToolkitTest::SetUp();
        using toolkit_test::PngBytes;
        using toolkit_test::Stripes;
        // The 200 per cent face is another colour, so that the reference shows which file was taken.
        UseSkin({{"lan/lan_en.xml", kLanguage},
                 {"xml/menu.xml", kMenuLayout},
                 {"img/face.png", PngBytes(Stripes({0xFF4080C0, 0xFFC08040}, 20, 10))},
                 {"img/face@200.png", PngBytes(Stripes({0xFF306090, 0xFF906030}, 40, 20))},
                 {"img/icon.png", PngBytes(Stripes({0xFFE04040, 0x80E04040, 0xFF40A040, 0xFF4040E0}, 4, 16))}});
        ASSERT_TRUE(toolkit::language::Register(L"en", L"lan/lan_en.xml"));
        ASSERT_TRUE(toolkit::language::Select(L"en"));
        ASSERT_TRUE(window.Create(HWND(), L"demo", toolkit::WS_POPUP, 0, 100, 100));
        // 100 per cent is 96 dpi, so 200 gives 192. Multiplying before dividing keeps the integer
        // result exact for scales such as 150, which gives 144.
        window.GetPaintManager().SetDPI(GetParam() * 96 / 100);
        window.ShowWindow();
        window.GetPaintManager().UpdateLayout();
        // The states are set directly, because one mouse pointer could make only one button hot at
        // a time and the picture shows several.
        window.Find<toolkit::CButtonUI>(L"hot")->SetButtonState(toolkit::UISTATE_HOT);
        window.Find<toolkit::CButtonUI>(L"pushed")->SetButtonState(toolkit::UISTATE_HOT | toolkit::UISTATE_PUSHED);
        window.Find<toolkit::CButtonUI>(L"flat")->SetButtonState(toolkit::UISTATE_HOT);
        // Without a selection the closed combos would show no text. Item 0 of the first one also
        // brings a language key into the picture.
        window.Find<toolkit::CComboUI>(L"combo")->SelectItem(0);
        window.Find<toolkit::CComboUI>(L"combo_off")->SelectItem(0);
        // Selects the middle row, so the picture has a normal row above and below the selected
        // one.
        window.Find<toolkit::CListUI>(L"list")->SelectItem(1);
        auto* focused = window.Find<toolkit::CEditUI>(L"focused");
        focused->SetFocus();
        // Selects the first 8 characters, the word "selected" in "selected part", so that one
        // field shows marked and unmarked text side by side.
        focused->SetSel(0, 8);
    }

    // Gives for example "demo@200". The scale is part of the name, so the two runs neither
    // overwrite each other's picture nor share a reference.
    std::string Name(const std::string& what) const { return what + "@" + std::to_string(GetParam()); }

    // Compares with the reference, and leaves the picture under <build>/screenshots for a look.
    testing::AssertionResult Matches(const toolkit::Image& frame, const std::string& what) const {
        const std::filesystem::path folder = std::filesystem::path(KORVANE_BINARY_DIR) / "screenshots";
        // Does nothing when the folder already exists, so every test may call it.
        std::filesystem::create_directories(folder);
        // Saved before the comparison, so the picture can be looked at when the comparison fails
        // too.
        frame.SavePng((folder / (Name(what) + ".png")).string());
        return testing_support::MatchesGolden(frame, Name(what), kTolerance);
    }

    // Takes only the layout text here, converted because the window expects a wide string. The
    // window itself is created in SetUp, after the skin has been set.
    TestWindow window{platform::Utf8ToWide(kDemoLayout)};
};

TEST_P(DemoLayout, WindowMatchesItsReference) {
    const toolkit::Image* frame = backend.Render(window);
    ASSERT_TRUE(frame);
    // 520 units give 520 pixels at 100 per cent and 1040 at 200. A wrong scale thus shows up as a
    // plain number before the pictures are compared.
    EXPECT_EQ(frame->Width(), 520 * GetParam() / 100);
    EXPECT_TRUE(Matches(*frame, "demo"));
}

TEST_P(DemoLayout, ComboDropDownMatchesItsReference) {
    auto* combo = window.Find<toolkit::CComboUI>(L"combo");
    // Opens the list directly rather than by a click, so the pointer is not left over the main
    // window.
    ASSERT_TRUE(combo->Activate());
    toolkit::CComboDropWnd* drop = combo->GetDropWindow();
    ASSERT_TRUE(drop);
    // Half the height is worked out from the real window, since the drop-down is larger at 200 per
    // cent. The picture then shows a hovered position along with item 0, selected in SetUp.
    HeadlessBackend::MouseMove(drop->GetHWND(), {20, drop->GetWindowRect().Height() / 2});
    const toolkit::Image* frame = backend.Render(drop->GetHWND());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Matches(*frame, "demo-combo"));
}

TEST_P(DemoLayout, PopupMenuMatchesItsReference) {
    toolkit::CMenuWnd menu;
    // The layout comes from the skin that SetUp installed, and the demo window's paint manager is
    // passed along.
    ASSERT_TRUE(menu.Init(L"xml/menu.xml", {200, 200}, &window.GetPaintManager()));
    // The entries exist once Init has succeeded, so they can be changed before the menu is shown,
    // and the picture has them checked and disabled.
    menu.SetItemChecked(L"checked", true);
    menu.FindMenuItem(L"off")->SetEnabled(false);
    menu.Show();
    // The place of the row is read after Show and depends on the scale. Aiming at half its height
    // hits the same entry at both scales, which the picture then shows under the pointer.
    const toolkit::Rect row = menu.FindMenuItem(L"load")->GetPos();
    HeadlessBackend::MouseMove(menu, {row.left + 40, row.top + row.Height() / 2});
    const toolkit::Image* frame = backend.Render(menu);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Matches(*frame, "demo-menu"));
}

// The last argument names each run by its number, so a failure reads as /100 or /200. A further
// scale added here needs reference pictures of its own, as the scale is part of their names.
INSTANTIATE_TEST_SUITE_P(Scales, DemoLayout, testing::Values(100, 200),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
