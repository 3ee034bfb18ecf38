#pragma once

#include <dlfcn.h>

namespace testsupport
{
/** Lets tests put windows on a bare X server.

    Xvfb without a window manager lacks atoms such as WM_PROTOCOLS that the
    framework sets on every new window, and Xlib's default error handler ends
    the process on the resulting BadAtom. Plug-in hosts install a forgiving
    handler of their own; tests that open windows do what those do.
*/
inline void ignoreXErrorsAsHostsDo()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    static const bool installed = []
    {
        if (auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto* set = reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")))
                set ([] (void*, void*) { return 0; });

        return true;
    }();

    (void) installed;
}
} // namespace testsupport
