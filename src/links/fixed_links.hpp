#pragma once
// The controls that lead to fixed places or show fixed notices: one table,
// one handler.
#include <span>

#include "host/host_services.hpp"
#include "links/link_texts.hpp"
#include "output/big_box.hpp"

namespace links {

enum class LinkAction {
    Open,     // open the address in the default browser
    Navigate, // load the address into the HTML viewer, visible or not
    Show,     // show the text in 编辑框0 as `shown` says
};

struct FixedLink {
    ControlName control;
    LinkAction action;
    Pieces target;                         // the address, or the text shown
    TextAction shown = TextAction::Notice; // Show only
    Pieces copied = {};                    // TextAction::NoticeThenCopy only
};

std::span<const FixedLink> fixed_links();

void run_fixed_link(HostServices& host, const FixedLink& link);

} // namespace links
