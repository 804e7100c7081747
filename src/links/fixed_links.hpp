#pragma once
// The controls that lead to fixed places or show fixed notices: one table,
// one handler.
#include <span>

#include "host/host_services.hpp"
#include "links/link_texts.hpp"

namespace links {

enum class LinkAction {
    Open,           // open the address in the default browser
    Navigate,       // load the address into the HTML viewer, visible or not
    Notice,         // show the text in 编辑框0
    NoticeAndCopy,  // show the text, then copy the second constant directly
    Reply,          // show the text and copy what the box holds
};

struct FixedLink {
    ControlName control;
    LinkAction action;
    Pieces target;  // the address, or the text shown
    Pieces copied;  // NoticeAndCopy only: what goes onto the clipboard
};

std::span<const FixedLink> fixed_links();

void run_fixed_link(HostServices& host, const FixedLink& link);

}  // namespace links
