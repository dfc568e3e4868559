// page_protocol.h: the numbers the program and the page's script share, from one list: the script names them, and takes their values from the program when it starts.
//
// The page reports an event by its kind's number, a scroll bar's part by
// the part's, and is told a control's kind and a window's state by
// number; a key's flags are bits. The script spells none of these numbers:
// the program hands it these tables once (web_init), made from the
// program's own enums, so that a reordered enum cannot set the two apart.
#ifndef WIN16_PAGE_PROTOCOL_H
#define WIN16_PAGE_PROTOCOL_H

#include "backend.h"

#include <string>

namespace win16 {

/* The tables as a JSON object, each a name to its number: EVENT
   (PageEvent::Kind), PART (ScrollPart), CONTROL (the kinds of control the
   page shows), SHOWN (Shown) and KEY (the KEY_ flags). */
std::string PageProtocol();

/* The number the page knows a control's kind by. */
int ControlKindNumber(ControlKind Kind);

} // namespace win16

#endif
