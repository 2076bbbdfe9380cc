// Builds controls from an XML layout. The layout is named by a key of "xml\res.xml", by its path in
// the skin archive, or given inline (text that begins with '<').
//
//   <Window size="cx,cy" caption="l,t,r,b" defaultfontcolor="#AARRGGBB" disabledfontcolor="...">
//     <Font id="0" name="face" size="12" bold="true" italic="false" underline="false" default="true"/>
//     <Default name="Button" value="height=&quot;30&quot; ..."/>
//     <VerticalLayout> ...controls... </VerticalLayout>
//   </Window>
//
// Tags (any case): Control, Container, VerticalLayout, HorizontalLayout, Label, Text, Button, Option,
// CheckBox, Edit, Slider, Progress, Combo, ListLabelElement, List, ListHeader, ListContainerElement,
// Menu, MenuElement. Other tags go to the callback; an element nobody makes is left out with what it
// holds. A control takes its tag's default attributes, then its own, after it has joined its
// container.
//
// Attributes apply one by one in the order written, and "pos" sets more than the position: besides
// the float corner (left, top) it sets the fixed width and height to right - left and bottom - top.
// So pos="20,10,120,40" width="50" gives a width of 50, while width="50" pos="20,10,120,40" gives
// 100. Write "pos" alone, or give "width" and "height" after it.
#pragma once

#include <string_view>

#include "toolkit/CControlUI.h"
#include "toolkit/UIDefs.h"

namespace pugi {
class xml_node;
}

namespace toolkit {

class CPaintManagerUI;

class CDialogBuilder {
public:
    // The root control (added to parent when one is given), with the Window element's settings
    // applied to manager; nullptr when the layout cannot be read or holds no control.
    CControlUI* Create(std::wstring_view layout, IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                       CControlUI* parent = nullptr);

    // A control of the toolkit for a tag, or nullptr.
    static CControlUI* CreateStandardControl(std::wstring_view tag);

private:
    CControlUI* Build(const pugi::xml_node& node, CControlUI* parent);
    void ApplyWindow(const pugi::xml_node& window);

    IDialogBuilderCallback* m_pCallback = nullptr;
    CPaintManagerUI* m_pManager = nullptr;
};

}  // namespace toolkit
