#include "probe/clipboard.hpp"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <array>
#include <stdexcept>

Clipboard::Clipboard(XSession& x)
    : x_(x), clipboard_(x.atom("CLIPBOARD")), targets_(x.atom("TARGETS")),
      utf8_(x.atom("UTF8_STRING")), plain_utf8_(x.atom("text/plain;charset=utf-8")),
      incr_(x.atom("INCR")), property_(x.atom("PROBE_CLIPBOARD_TEXT"))
{
    XFixesSelectSelectionInput(x_.display(), x_.own_window(), clipboard_,
                               XFixesSetSelectionOwnerNotifyMask);
    handler_id_ = x_.add_standing_handler([this](const XEvent& event) { return handle(event); });
}

Clipboard::~Clipboard()
{
    x_.remove_standing_handler(handler_id_);
}

void Clipboard::own(std::string text)
{
    served_ = std::move(text);
    XSetSelectionOwner(x_.display(), clipboard_, x_.own_window(), CurrentTime);
    if (XGetSelectionOwner(x_.display(), clipboard_) != x_.own_window())
        throw std::runtime_error("the probe could not take the clipboard");
}

bool Clipboard::handle(const XEvent& event)
{
    if (event.type == x_.fixes_event_base() + XFixesSelectionNotify) {
        const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (notify.selection == clipboard_ && notify.owner != None &&
            notify.owner != x_.own_window())
            taken_at_ = x_.event_time();
        return true;
    }
    if (event.type == SelectionRequest && event.xselectionrequest.selection == clipboard_) {
        serve(event.xselectionrequest);
        return true;
    }
    if (event.type == SelectionClear && event.xselectionclear.selection == clipboard_) {
        served_.clear();
        return true;
    }
    if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete && sending_ &&
        event.xproperty.window == sending_->requestor &&
        event.xproperty.atom == sending_->property) {
        send_next_piece();
        return true;
    }
    return false;
}

// The requestor deleted the last piece: the next one, or an empty piece that
// ends the transfer.
void Clipboard::send_next_piece()
{
    Display* display = x_.display();
    const std::size_t size = std::min(kPieceBytes, sending_->text.size() - sending_->offset);
    XChangeProperty(
        display, sending_->requestor, sending_->property, sending_->target, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(sending_->text.data() + sending_->offset),
        static_cast<int>(size));
    sending_->offset += size;
    if (size == 0) {
        XSelectInput(display, sending_->requestor, NoEventMask);
        sending_.reset();
    }
    XFlush(display);
}

void Clipboard::serve(const XSelectionRequestEvent& request)
{
    Display* display = x_.display();
    // Obsolete requestors name no property: the target stands for it.
    const Atom property = request.property != None ? request.property : request.target;
    bool served = true;
    if (request.target == targets_) {
        const std::array<Atom, 3> offered{targets_, utf8_, plain_utf8_};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()),
                        static_cast<int>(offered.size()));
    } else if ((request.target == utf8_ || request.target == plain_utf8_) &&
               served_.size() > kPieceBytes) {
        // Too large for one request: the incremental transfer, piece by
        // piece as the requestor deletes each one.
        XSelectInput(display, request.requestor, PropertyChangeMask);
        const long size = static_cast<long>(served_.size());
        XChangeProperty(display, request.requestor, property, incr_, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
        sending_ = Transfer{request.requestor, property, request.target, served_, 0};
    } else if (request.target == utf8_ || request.target == plain_utf8_) {
        XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(served_.data()),
                        static_cast<int>(served_.size()));
    } else {
        served = false;
    }
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = served ? property : None;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

std::optional<Clock::time_point> Clipboard::wait_taken(Clock::time_point after,
                                                       Clock::time_point deadline)
{
    if (taken_at_ > after || x_.wait(deadline, [&](const XEvent&) { return taken_at_ > after; }))
        return taken_at_;
    return std::nullopt;
}

// Reads and deletes the probe's property; `incremental` tells that the owner
// announced an incremental transfer instead of the text.
std::optional<std::string> Clipboard::take_property(bool& incremental)
{
    std::optional<WindowProperty> taken =
        x_.read_property(x_.own_window(), property_, AnyPropertyType, /*remove=*/true);
    if (!taken)
        return std::nullopt;
    incremental = taken->type == incr_;
    return std::move(taken->bytes);
}

std::optional<std::string> Clipboard::read(Clock::time_point deadline)
{
    Display* display = x_.display();
    XDeleteProperty(display, x_.own_window(), property_);
    XConvertSelection(display, clipboard_, utf8_, property_, x_.own_window(), CurrentTime);
    bool refused = false;
    const bool answered = x_.wait(deadline, [&](const XEvent& event) {
        if (event.type != SelectionNotify || event.xselection.selection != clipboard_ ||
            event.xselection.requestor != x_.own_window())
            return false;
        refused = event.xselection.property == None;
        return true;
    });
    if (!answered || refused)
        return std::nullopt;
    bool incremental = false;
    std::optional<std::string> text = take_property(incremental);
    if (!text || !incremental)
        return text;
    // Incremental: every deletion of the property asks for the next piece;
    // an empty piece ends the transfer.
    std::string whole;
    while (true) {
        const bool piece = x_.wait(deadline, [&](const XEvent& event) {
            return event.type == PropertyNotify && event.xproperty.window == x_.own_window() &&
                   event.xproperty.atom == property_ && event.xproperty.state == PropertyNewValue;
        });
        if (!piece)
            return std::nullopt;
        bool more = false;
        const std::optional<std::string> part = take_property(more);
        if (!part)
            return std::nullopt;
        if (part->empty())
            return whole;
        whole += *part;
    }
}
