#include "library/library_merge.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace library {

namespace {

bool same_texts(const Reply& a, const Reply& b)
{
    return a.title == b.title && a.text == b.text && a.copied == b.copied;
}

// The own replies of a library by group and texts, so that matching every
// reply of a large library stays one look-up each.
class OwnReplies {
public:
    explicit OwnReplies(const ReplyLibrary& library) : library_(library)
    {
        for (std::size_t g = 0; g < library.groups().size(); ++g)
            for (const Reply& reply : library.groups()[g].replies)
                if (!reply.builtin())
                    buckets_[{g, content_hash(reply)}].ids.push_back(reply.id);
    }

    // The first own reply of the named group with these texts that is not
    // taken yet (of those the library held when this was made).
    const Reply* first(const Text& group, const Reply& like)
    {
        const std::optional<std::size_t> g = library_.find_group(group);
        const auto bucket = g ? buckets_.find({*g, content_hash(like)}) : buckets_.end();
        if (bucket == buckets_.end())
            return nullptr;
        Bucket& found = bucket->second;
        // Replies are taken in their order, so the taken ones lead.
        while (found.untaken < found.ids.size() && taken_.contains(found.ids[found.untaken]))
            ++found.untaken;
        for (std::size_t k = found.untaken; k < found.ids.size(); ++k) {
            const Reply* reply = library_.find(found.ids[k]);
            if (reply && !taken_.contains(reply->id) && same_texts(*reply, like))
                return reply;
        }
        return nullptr;
    }

    void take(ReplyId id) { taken_.insert(id); }
    bool taken(ReplyId id) const { return taken_.contains(id); }

private:
    struct Key {
        std::size_t group;
        std::size_t hash;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.hash ^ (key.group << 1); }
    };
    struct Bucket {
        std::vector<ReplyId> ids; // in the group's order
        std::size_t untaken = 0;  // the ones before are taken
    };
    const ReplyLibrary& library_;
    std::unordered_map<Key, Bucket, KeyHash> buckets_;
    std::unordered_set<ReplyId> taken_;
};

class Merge {
public:
    Merge(const ReplyLibrary& base, const ReplyLibrary& mine, const ReplyLibrary& theirs)
        : base_(base), mine_(mine), theirs_(theirs), result_(mine)
    {
    }

    ReplyLibrary run()
    {
        builtins();
        match_own_replies();
        their_removals();
        their_additions();
        their_orders();
        their_group_removals();
        return std::move(result_);
    }

private:
    void builtins()
    {
        for (const ReplyGroup& group : theirs_.groups()) {
            for (const Reply& their : group.replies) {
                if (!their.builtin())
                    continue;
                const Reply& base = *base_.find_builtin(their.control);
                const Reply& mine = *mine_.find_builtin(their.control);
                const bool they_edited = their.text != base.text || their.copied != base.copied;
                if (they_edited && same_texts(mine, base)) {
                    result_.set_text(mine.id, their.text);
                    result_.set_copied(mine.id, their.copied);
                    result_.set_imported(mine.id, their.imported);
                }
                if (their.hidden != base.hidden && mine.hidden == base.hidden)
                    result_.set_hidden(mine.id, their.hidden);
                result_.set_last_used(mine.id, std::max(mine.last_used, their.last_used));
            }
        }
    }

    // Each own reply of the base found again, unchanged, in the file.
    void match_own_replies()
    {
        OwnReplies theirs(theirs_);
        for (const ReplyGroup& group : base_.groups()) {
            for (const Reply& base : group.replies) {
                if (base.builtin())
                    continue;
                const Reply* their = theirs.first(group.name, base);
                if (!their)
                    continue;
                theirs.take(their->id);
                base_of_theirs_[their->id] = base.id;
                if (const Reply* mine = mine_.find(base.id))
                    result_.set_last_used(mine->id, std::max(mine->last_used, their->last_used));
            }
        }
    }

    // Replies the other copy deleted or edited, unless this copy edited them.
    void their_removals()
    {
        std::unordered_set<ReplyId> kept_by_them;
        for (const auto& [their, base] : base_of_theirs_)
            kept_by_them.insert(base);
        for (const ReplyGroup& group : base_.groups())
            for (const Reply& base : group.replies) {
                const Reply* mine = mine_.find(base.id);
                if (!base.builtin() && !kept_by_them.contains(base.id) && mine &&
                    same_texts(*mine, base))
                    result_.remove_reply(base.id);
            }
    }

    // Replies the other copy added (or edited), in their groups; a reply this
    // copy added as well is not added twice.
    void their_additions()
    {
        OwnReplies results(result_);
        for (const ReplyGroup& group : theirs_.groups()) {
            if (!group.builtin() && !base_.find_group(group.name))
                group_for(group.name);
            for (const Reply& their : group.replies) {
                if (their.builtin() || base_of_theirs_.contains(their.id))
                    continue;
                const Reply* same = results.first(group.name, their);
                if (same && !base_.find(same->id)) {
                    results.take(same->id);
                    result_of_theirs_[their.id] = same->id;
                    continue;
                }
                const std::optional<std::size_t> g = group_for(group.name);
                const std::optional<ReplyId> id =
                    g ? result_.add_reply(*g, their.title, their.text) : std::nullopt;
                if (!id)
                    continue;
                result_of_theirs_[their.id] = *id;
                result_.set_last_used(*id, their.last_used);
                result_.set_imported(*id, their.imported);
            }
        }
    }

    // The other copy's order of a group's replies (a button it moved in from
    // another group among them), where this copy kept the order it read;
    // replies only this copy added keep their places (see own_additions).
    void their_orders()
    {
        for (const ReplyGroup& group : theirs_.groups()) {
            const std::optional<std::size_t> in_result = result_.find_group(group.name);
            if (!in_result || !kept_order(group.name))
                continue;
            std::vector<ReplyId> order;
            for (const Reply& their : group.replies) {
                const ReplyId id = result_id(their);
                const auto place = id ? result_.place_of(id) : std::nullopt;
                if (place && (place->group == *in_result || moved_in_by_them(their, group.name)))
                    order.push_back(id);
            }
            own_additions(group.name, *in_result, order);
            result_.arrange(*in_result, order);
        }
    }

    // Replies only this copy added go into the order before the reply they
    // come before here, or last: an undone deletion goes back where it was.
    void own_additions(const Text& name, std::size_t in_result, std::vector<ReplyId>& order) const
    {
        const std::optional<std::size_t> in_mine = mine_.find_group(name);
        if (!in_mine)
            return;
        const std::unordered_set<ReplyId> ordered(order.begin(), order.end());
        std::unordered_map<ReplyId, std::vector<ReplyId>> before; // an ordered reply -> mine
        std::vector<ReplyId> waiting; // this copy's, before the next ordered one
        for (const Reply& reply : mine_.groups()[*in_mine].replies) {
            if (ordered.contains(reply.id)) {
                if (!waiting.empty())
                    before[reply.id] = std::exchange(waiting, {});
                continue;
            }
            const auto place = result_.place_of(reply.id);
            if (!reply.builtin() && !base_.find(reply.id) && place && place->group == in_result)
                waiting.push_back(reply.id);
        }
        std::vector<ReplyId> placed;
        placed.reserve(order.size() + waiting.size());
        for (const ReplyId id : order) {
            if (const auto mine = before.find(id); mine != before.end())
                placed.insert(placed.end(), mine->second.begin(), mine->second.end());
            placed.push_back(id);
        }
        placed.insert(placed.end(), waiting.begin(), waiting.end());
        order = std::move(placed);
    }

    // The reply of the result that is this reply of theirs; 0 for none.
    ReplyId result_id(const Reply& their) const
    {
        if (their.builtin())
            return result_.find_builtin(their.control)->id;
        const auto base = base_of_theirs_.find(their.id);
        if (base != base_of_theirs_.end())
            return base->second;
        const auto added = result_of_theirs_.find(their.id);
        return added != result_of_theirs_.end() ? added->second : 0;
    }

    // A button the other copy moved into the group, which this copy left in
    // the group it read it in.
    bool moved_in_by_them(const Reply& their, const Text& group) const
    {
        if (!their.builtin())
            return false;
        const Text& read_in = group_of(base_, their.control);
        return !same_group(read_in, group) && same_group(group_of(mine_, their.control), read_in);
    }

    static const Text& group_of(const ReplyLibrary& library, std::string_view control)
    {
        return library.groups()[library.place_of(library.find_builtin(control)->id)->group].name;
    }

    static bool same_group(const Text& a, const Text& b) { return group_name(a) == group_name(b); }

    // This copy left the order of the group's replies as it read them and
    // moved none in.
    bool kept_order(const Text& name) const
    {
        const std::optional<std::size_t> in_base = base_.find_group(name);
        const std::optional<std::size_t> in_mine = mine_.find_group(name);
        if (!in_base || !in_mine)
            return true;
        std::vector<ReplyId> read;
        std::vector<ReplyId> now;
        for (const Reply& reply : base_.groups()[*in_base].replies)
            read.push_back(reply.id);
        const std::unordered_set<ReplyId> read_set(read.begin(), read.end());
        for (const Reply& reply : mine_.groups()[*in_mine].replies) {
            if (read_set.contains(reply.id))
                now.push_back(reply.id);
            else if (base_.find(reply.id))
                return false; // moved in from another group
        }
        const std::unordered_set<ReplyId> now_set(now.begin(), now.end());
        std::erase_if(read, [&](ReplyId id) { return !now_set.contains(id); });
        return read == now;
    }

    // Own groups the other copy deleted (or renamed), once nothing of this
    // copy's is left in them.
    void their_group_removals()
    {
        for (const ReplyGroup& group : base_.groups()) {
            if (group.builtin() || theirs_.find_group(group.name))
                continue;
            const std::optional<std::size_t> g = result_.find_group(group.name);
            if (g && result_.groups()[*g].replies.empty())
                result_.remove_group(*g);
        }
    }

    std::optional<std::size_t> group_for(const Text& name)
    {
        const std::optional<std::size_t> g = result_.find_group(name);
        return g ? g : result_.add_group(name);
    }

    const ReplyLibrary& base_;
    const ReplyLibrary& mine_;
    const ReplyLibrary& theirs_;
    ReplyLibrary result_;
    std::map<ReplyId, ReplyId> base_of_theirs_;   // their reply -> the same in the base
    std::map<ReplyId, ReplyId> result_of_theirs_; // their addition -> the result's reply
};

} // namespace

ReplyLibrary merged_library(const ReplyLibrary& base, const ReplyLibrary& mine,
                            const ReplyLibrary& theirs)
{
    return Merge(base, mine, theirs).run();
}

} // namespace library
