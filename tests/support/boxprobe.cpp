// The message box probe of boxprobe.h.
#include "boxprobe.h"

#include <cstdlib>

static const UINT kProbeMessage = WM_USER + 17;
static HWND probeWindow = nullptr;
static std::string probeCaption;
static BoxSighting sighting;

static LRESULT CALLBACK probeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != kProbeMessage)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    sighting.probed = true;
    sighting.probeEnabled = IsWindowEnabled(hwnd) != FALSE;
    HWND box = FindWindowA(nullptr, probeCaption.c_str());
    sighting.found = box != nullptr;
    if (box) {
        char title[256] = {};
        GetWindowTextA(box, title, sizeof title);
        sighting.title = title;
    }
    return 0;
}

bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

static void openProbeWindow()
{
    if (probeWindow)
        return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = probeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "gestura_box_probe";
    RegisterClassExA(&wc);
    probeWindow = CreateWindowExA(0, "gestura_box_probe", "box probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  10, 10, 120, 80, nullptr, nullptr, wc.hInstance, nullptr);
}

void armBoxProbe(const std::string& caption, WORD key)
{
    openProbeWindow();
    drainKeyPresses();
    sighting = BoxSighting{};
    probeCaption = caption;
    // Keys go to the foreground window's thread: with none of ours in front (a box just closed
    // and the system activated nothing), the queued key would reach no box of this program.
    SetForegroundWindow(probeWindow);
    PostMessageA(probeWindow, kProbeMessage, 0, 0);
    userinput::tapKey(BYTE(key));
}

BoxSighting lastBoxSighting()
{
    return sighting;
}
