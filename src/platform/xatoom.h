#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// The atom of an X11 name, asked and waited for; XCB_ATOM_NONE when the server
// gives none.
inline xcb_atom_t xAtoom(xcb_connection_t* c, const char* naam) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(naam)), naam), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}
