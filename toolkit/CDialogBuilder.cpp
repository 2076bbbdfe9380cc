/*
 * Turns an XML layout into a tree of controls. Create gets the text, parses it, hands the Window
 * element's settings to the manager and then lets Build make the root and, by recursion, what it
 * contains. The callback and manager are kept in members for the recursion and are replaced by the
 * next Create that parses its layout. The order is fixed: window settings before controls, joining
 * before attributes, and a control's attributes before its children.
 */
#include "toolkit/CDialogBuilder.h"

#include <memory>
#include <pugixml.hpp>

#include "platform/TextCodec.h"
#include "toolkit/AttributeParse.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CHorizontalLayoutUI.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/CListContainerElementUI.h"
#include "toolkit/CListHeaderUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuElementUI.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/SkinResources.h"

namespace toolkit {
namespace {

std::wstring Wide(const char* utf8) { return platform::Utf8ToWide(utf8); }

// Gives each control class a plain function with one common signature, so that the table can hold
// them as pointers. The caller owns the new control until a container takes it.
template <class T>
CControlUI* Make() {
    return new T();
}

struct StandardTag {
    std::wstring_view tag;
    CControlUI* (*make)();
};

// Whole tags are compared, so the order of entries does not matter. Two tags may share a class, as
// Label and Text do.
constexpr StandardTag kStandardTags[] = {
    {L"Control", &Make<CControlUI>},
    {L"Container", &Make<CContainerUI>},
    {L"VerticalLayout", &Make<CVerticalLayoutUI>},
    {L"HorizontalLayout", &Make<CHorizontalLayoutUI>},
    {L"Label", &Make<CLabelUI>},
    {L"Text", &Make<CLabelUI>},
    {L"Button", &Make<CButtonUI>},
    {L"Option", &Make<COptionUI>},
    {L"CheckBox", &Make<COptionUI>},
    {L"Edit", &Make<CEditUI>},
    {L"Slider", &Make<CSliderUI>},
    {L"Progress", &Make<CProgressUI>},
    {L"Combo", &Make<CComboUI>},
    {L"ListLabelElement", &Make<CListLabelElementUI>},
    {L"List", &Make<CListUI>},
    {L"ListHeader", &Make<CListHeaderUI>},
    {L"ListContainerElement", &Make<CListContainerElementUI>},
    {L"Menu", &Make<CMenuUI>},
    {L"MenuElement", &Make<CMenuElementUI>},
};

std::optional<std::string> LayoutText(std::wstring_view layout) {
    // Inline text is turned into UTF-8 bytes, the form the parser is given. The test looks at the
    // very first character, so a leading space makes the whole text count as a name.
    if (!layout.empty() && layout.front() == L'<') return platform::WideToUtf8(layout);
    // A name that is no known key is tried as a path itself.
    const std::wstring file = skin::LayoutFile(layout).value_or(std::wstring(layout));
    return skin::ReadFile(file);
}

}  // namespace

CControlUI* CDialogBuilder::CreateStandardControl(std::wstring_view tag) {
    for (const StandardTag& standard : kStandardTags)
        if (EqualsNoCase(standard.tag, tag)) return standard.make();
    return nullptr;
}

CControlUI* CDialogBuilder::Create(std::wstring_view layout, IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
    const std::optional<std::string> text = LayoutText(layout);
    if (!text) return nullptr;
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size())) return nullptr;
    m_pCallback = callback;
    m_pManager = manager;
    pugi::xml_node top = doc.document_element();
    if (EqualsNoCase(Wide(top.name()), L"Window")) {
        // Must come before Build, which reads the default attribute lists registered here.
        ApplyWindow(top);
        for (const pugi::xml_node child : top.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::wstring tag = Wide(child.name());
            // ApplyWindow has dealt with these already; without this test they would go to the
            // callback as unknown tags.
            if (EqualsNoCase(tag, L"Font") || EqualsNoCase(tag, L"Default")) continue;
            // The first element that yields a control becomes the root and later ones are not
            // looked at. One that yields nothing lets the next have its turn.
            if (CControlUI* root = Build(child, parent)) return root;
        }
        return nullptr;
    }
    // A layout without a Window element is the root control itself and brings no window settings.
    return Build(top, parent);
}

void CDialogBuilder::ApplyWindow(const pugi::xml_node& window) {
    if (!m_pManager) return;
    for (const pugi::xml_attribute attribute : window.attributes()) {
        const std::wstring name = Wide(attribute.name());
        const std::wstring value = Wide(attribute.value());
        if (EqualsNoCase(name, L"size")) {
            const Size size = ParseSize(value);
            m_pManager->SetInitSize(size.cx, size.cy);
        } else if (EqualsNoCase(name, L"caption")) {
            m_pManager->SetCaptionArea(ParseRect(value));
        } else if (EqualsNoCase(name, L"defaultfontcolor")) {
            m_pManager->SetDefaultFontColor(ParseColor(value));
        } else if (EqualsNoCase(name, L"disabledfontcolor")) {
            m_pManager->SetDefaultDisabledColor(ParseColor(value));
        }
    }
    int nextFont = 0;
    for (const pugi::xml_node child : window.children()) {
        const std::wstring tag = Wide(child.name());
        if (EqualsNoCase(tag, L"Font")) {
            FontSpec font;
            font.face = Wide(child.attribute("name").value());
            font.size = child.attribute("size").as_int(12);
            font.bold = ParseBool(Wide(child.attribute("bold").value()));
            font.italic = ParseBool(Wide(child.attribute("italic").value()));
            font.underline = ParseBool(Wide(child.attribute("underline").value()));
            // A font without an id takes the one after the font before it: with ids absent, 5,
            // absent, the fonts get 0, 5 and 6.
            const int id = child.attribute("id").as_int(nextFont);
            nextFont = id + 1;
            m_pManager->AddFont(id, font, ParseBool(Wide(child.attribute("default").value())));
        } else if (EqualsNoCase(tag, L"Default")) {
            m_pManager->AddDefaultAttributeList(Wide(child.attribute("name").value()),
                                                Wide(child.attribute("value").value()));
        }
    }
}

CControlUI* CDialogBuilder::Build(const pugi::xml_node& node, CControlUI* parent) {
    const std::wstring tag = Wide(node.name());
    CControlUI* control = CreateStandardControl(tag);
    // The callback is asked second, so it can add tags but not replace a standard one.
    if (!control && m_pCallback) control = m_pCallback->CreateControl(tag);
    if (!control) return nullptr;

    // Joining first lets attributes that need the window (option groups, scaling) find it.
    if (parent) {
        auto* container = static_cast<CContainerUI*>(parent->GetInterface(L"Container"));
        if (!container || !container->Add(control)) {
            // With no container interface nobody else has been handed the control, so it is
            // deleted here.
            if (!container) delete control;
            return nullptr;
        }
    } else {
        // A root has no container to join, so it gets the manager directly and its attributes can
        // find the window as well.
        control->SetManager(m_pManager, nullptr);
    }
    if (m_pManager) {
        // Defaults go first so that the element's own attributes override them: a default height
        // of 30 and an own height of 40 end at 40. They are looked up by the tag as written, not
        // by class, so Label and Text are asked for separately.
        const std::wstring defaults = m_pManager->GetDefaultAttributeList(tag);
        if (!defaults.empty()) control->ApplyAttributeList(defaults);
    }
    for (const pugi::xml_attribute attribute : node.attributes())
        control->SetAttribute(Wide(attribute.name()), Wide(attribute.value()));

    // Elements inside a control that is no container are skipped. The result for a child is not
    // checked, so one that cannot be made is left out with its contents while its siblings are
    // still built.
    if (control->GetInterface(L"Container"))
        for (const pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) Build(child, control);
    return control;
}

}  // namespace toolkit
