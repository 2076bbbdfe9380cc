// Language tables: texts by key, one table per language, read from the skin archive. Texts of
// controls, menu items and combo items may hold keys written "${key}"; they are resolved in the
// current table each time they are drawn, so selecting another table and repainting re-texts a
// window. Process-wide, for the UI thread.
//
// File format (UTF-8):
//   <Language>
//     <Text key="tips">Tips</Text>
//   </Language>
// The element's text is the key's text, exactly as written between the tags.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/UIDefs.h"

namespace toolkit::language {

// Reads the table from the archive and registers it under name; false when it cannot be read.
bool Register(std::wstring_view name, std::wstring_view archivePath);
// Makes a registered table current; false (and no change) for an unknown name.
bool Select(std::wstring_view name);
// The current table's name; empty before the first Select.
const std::wstring& CurrentName();

// The current text of a key (written with or without "${}"). A key the table lacks goes to window,
// the query of the window the text is shown in, when there is one, then to the process-wide hook;
// without an answer the key is given back as written.
std::wstring Text(std::wstring_view key, IQueryControlText* window = nullptr);
// The text with every "${key}" replaced by the key's current text.
std::wstring Resolve(std::wstring_view text, IQueryControlText* window = nullptr);

// Asked for keys the current table lacks after the window's own query (the main window answers);
// nullptr for none.
void SetTextQuery(IQueryControlText* query);
// Clears the hook when it is query (an object that goes away).
void ForgetTextQuery(IQueryControlText* query);

// Forgets every table and the hook.
void Reset();

}  // namespace toolkit::language
