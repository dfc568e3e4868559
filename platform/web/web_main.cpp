// web_main.cpp: main() in the browser: the program's WinMain run on the web backend in the page that loaded it.
#include "js_page.h"
#include "run.h"
#include "web_backend.h"

int main()
{
    win16::JsPage Page;
    win16::WebBackend Backend(Page);
    return win16::RunOn(Backend, [] {
        char szCommandLine[] = "";
        return WinMain(win16::ProgramInstance(), 0, szCommandLine, SW_SHOWNORMAL);
    });
}
