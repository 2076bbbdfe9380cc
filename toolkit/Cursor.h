// The mouse cursors the controls ask for.
#pragma once

namespace toolkit {

enum class CursorKind { Arrow, Hand, SizeNS, SizeWE, SizeAll };

}  // namespace toolkit
