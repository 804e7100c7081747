#pragma once
// The CLIPBOARD selection seen from another client, as a chat program sees
// it: XFIXES reports every change of owner, the text is asked for as
// UTF8_STRING (incremental transfers included), and the probe can own the
// clipboard itself and serve a text to whoever pastes (incrementally when it
// is large).
#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "probe/x_session.hpp"

class Clipboard {
public:
    explicit Clipboard(XSession& x);
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Takes the clipboard and serves `text` (UTF-8) until another client takes it.
    void own(std::string text);

    // Waits until a client other than the probe has taken the clipboard after
    // `after`; returns when the probe saw that, or nothing at the deadline.
    std::optional<Clock::time_point> wait_taken(Clock::time_point after,
                                                Clock::time_point deadline);

    // The clipboard's text; nothing when the owner refuses it or at the deadline.
    std::optional<std::string> read(Clock::time_point deadline);

private:
    bool handle(const XEvent& event);
    void serve(const XSelectionRequestEvent& request);
    std::optional<std::string> take_property(bool& incremental);
    void send_next_piece();

    // Texts above this size are served incrementally.
    static constexpr std::size_t kPieceBytes = 1u << 20;
    struct Transfer {
        Window requestor;
        Atom property;
        Atom target;
        std::string text;
        std::size_t offset;
    };

    XSession& x_;
    int handler_id_ = 0;
    Atom clipboard_;
    Atom targets_;
    Atom utf8_;
    Atom plain_utf8_; // text/plain;charset=utf-8, asked for by some toolkits
    Atom incr_;
    Atom property_; // where the probe receives what it asks for
    std::string served_;
    std::optional<Transfer> sending_; // an incremental transfer under way
    Clock::time_point taken_at_;
};
