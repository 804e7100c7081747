#include "library/made_texts.hpp"

#include <unordered_map>
#include <unordered_set>

namespace library {

namespace {

struct MadeOfReply {
    std::size_t hash;
    std::shared_ptr<const std::string> text;
};

} // namespace

MadeTexts::MadeTexts(const ReplyLibrary& library, Make make, const MadeTexts* earlier)
{
    std::unordered_set<const ReplyList::Run*> runs_now;
    for (const ReplyGroup& group : library.groups())
        for (const auto& run : group.replies.runs())
            runs_now.insert(run.get());
    // What was made of the runs kept whole, and of each reply of the others
    // (moved, or beside a reply that changed).
    std::unordered_map<const ReplyList::Run*, std::shared_ptr<const Made>> kept;
    std::unordered_map<ReplyId, MadeOfReply> loose;
    for (const Group& group : earlier ? earlier->groups_ : std::vector<Group>()) {
        const auto& runs = group.replies.runs();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (runs_now.contains(runs[r].get())) {
                kept.emplace(runs[r].get(), group.made[r]);
                continue;
            }
            for (std::size_t i = 0; i < runs[r]->size(); ++i)
                loose.emplace((*runs[r])[i].id,
                              MadeOfReply{group.made[r]->hashes[i], group.made[r]->texts[i]});
        }
    }
    groups_.reserve(library.groups().size());
    for (const ReplyGroup& group : library.groups()) {
        Group& made = groups_.emplace_back(Group{group.replies, {}});
        for (const auto& run : group.replies.runs()) {
            if (const auto whole = kept.find(run.get()); whole != kept.end()) {
                made.made.push_back(whole->second);
                continue;
            }
            auto fresh = std::make_shared<Made>();
            for (const Reply& reply : *run) {
                const std::size_t hash = content_hash(reply);
                const auto before = loose.find(reply.id);
                fresh->hashes.push_back(hash);
                fresh->texts.push_back(before != loose.end() && before->second.hash == hash
                                           ? before->second.text
                                           : std::make_shared<const std::string>(make(reply)));
            }
            made.made.push_back(std::move(fresh));
        }
    }
}

} // namespace library
