#include "window_frame.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
struct free_reply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using reply = std::unique_ptr<T, free_reply>;

xcb_atom_t existing_atom(xcb_connection_t* c, const char* name)
{
    const reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// the 32-bit items of a property; empty when it is not there
std::vector<uint32_t> property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type)
{
    const reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr));
    if (!r || r->format != 32 || r->type != type) return {};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return {v, v + xcb_get_property_value_length(r.get()) / 4};
}

// A window manager runs when the root names a check window that names itself
// (a manager that has ended leaves a stale name behind).
bool manager_runs(xcb_connection_t* c, xcb_window_t root, xcb_atom_t check)
{
    const std::vector<uint32_t> named = property(c, root, check, XCB_ATOM_WINDOW);
    if (named.empty()) return false;
    const std::vector<uint32_t> self = property(c, named[0], check, XCB_ATOM_WINDOW);
    return !self.empty() && self[0] == named[0];
}
}

QMargins window_manager_frame(QWidget* window, int wait_ms)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    const xcb_atom_t check = existing_atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t supported = existing_atom(c, "_NET_SUPPORTED");
    const xcb_atom_t request = existing_atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = existing_atom(c, "_NET_FRAME_EXTENTS");
    if (!check || !supported || !request || !extents || !manager_runs(c, root, check)) return {};
    const std::vector<uint32_t> offered = property(c, root, supported, XCB_ATOM_ATOM);
    if (std::find(offered.begin(), offered.end(), request) == offered.end()) return {};

    const auto w = static_cast<xcb_window_t>(window->winId());
    const double ratio = window->devicePixelRatioF();
    const auto margins = [ratio](const std::vector<uint32_t>& v) {
        // the property reads left, right, top, bottom
        const auto px = [ratio](uint32_t x) { return int(std::lround(x / ratio)); };
        return QMargins(px(v[0]), px(v[2]), px(v[1]), px(v[3]));
    };
    if (const std::vector<uint32_t> v = property(c, w, extents, XCB_ATOM_CARDINAL); v.size() >= 4)
        return margins(v);

    xcb_client_message_event_t ask;
    std::memset(&ask, 0, sizeof ask);
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = w;
    ask.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);

    // the manager answers by setting the property on the window; each look is a
    // round trip, which gives it the time to do so
    QElapsedTimer waited;
    waited.start();
    do {
        if (const std::vector<uint32_t> v = property(c, w, extents, XCB_ATOM_CARDINAL); v.size() >= 4)
            return margins(v);
        QThread::usleep(500);
    } while (waited.elapsed() < wait_ms);
    return {};
}

motif_hints unlosable_hints(bool resizable)
{
    // the bits of the Motif window manager's hints
    constexpr uint32_t functions_given = 1, decorations_given = 2;
    constexpr uint32_t can_resize = 2, can_move = 4, can_close = 32;
    constexpr uint32_t border = 2, resize_handles = 4, title = 8, menu = 16;
    motif_hints h{};
    h.flags = functions_given | decorations_given;
    h.functions = can_move | can_close | (resizable ? can_resize : 0);
    h.decorations = border | title | menu | (resizable ? resize_handles : 0);
    return h;
}

namespace {

void ask_unlosable(QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !window->windowHandle()) return;
    const auto w = static_cast<xcb_window_t>(window->winId());
    const auto atom = [c](const char* name) {
        const reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const xcb_atom_t motif = atom("_MOTIF_WM_HINTS");
    const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE");
    if (!motif || !type) return;

    // Qt writes the window type itself as it maps the window, from this
    // property of its own (its toolbar bit), ahead of the type it chose
    window->windowHandle()->setProperty("_q_xcb_wm_window_type", 0x8);

    const motif_hints h = unlosable_hints(window->minimumSize() != window->maximumSize());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motif, motif, 32, 5, &h);

    // A torn-off toolbar is the kind of window managers never iconify nor
    // maximise, yet give a title bar and a close box. The type Qt chose stays
    // behind it for a manager that does not know the first.
    std::vector<xcb_atom_t> types{atom("_NET_WM_WINDOW_TYPE_TOOLBAR")};
    const std::vector<uint32_t> had = property(c, w, type, XCB_ATOM_ATOM);
    for (uint32_t t : had)
        if (t != types.front()) types.push_back(t);
    if (had.empty()) types.push_back(atom(window->isModal() || window->windowType() == Qt::Dialog
                                              ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                              : "_NET_WM_WINDOW_TYPE_NORMAL"));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, type, XCB_ATOM_ATOM, 32, uint32_t(types.size()), types.data());
    xcb_flush(c);
}

class view_keeper : public QObject {
public:
    explicit view_keeper(QWidget* window) : QObject(window), window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != window) return false;
        // the show event comes before the window is mapped, when a manager reads the hints
        if (e->type() == QEvent::Show) ask_unlosable(window);
        if (e->type() == QEvent::WindowStateChange &&
            (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
            // after the manager's own change has been handled
            QTimer::singleShot(0, this, [this] { put_back(); });
        }
        return false;
    }

private:
    void put_back()
    {
        if (!window || !window->isVisible()) return;
        const Qt::WindowStates lost = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        if (window->windowState() & lost) window->setWindowState(window->windowState() & ~lost);
        window->show();
        window->raise();
        window->activateWindow();
    }

    QPointer<QWidget> window;
};

}  // namespace

void keep_in_view(QWidget* window)
{
    // once per window
    if (!window || window->property("_fudemaru_kept").toBool()) return;
    window->setProperty("_fudemaru_kept", true);
    new view_keeper(window);
}
