#pragma once
// A text made of each reply of a library (its search key), kept beside the
// run of replies it was made of (see reply_list.hpp).
// Made again of a changed library, it takes over whatever was made of a run
// it had before, and in a run that changed what was made of each reply whose
// title and text did not: a change costs the replies it changed, not the
// library.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "library/reply_library.hpp"

namespace library {

class MadeTexts {
public:
    using Make = std::string (*)(const Reply&);

    MadeTexts(const ReplyLibrary& library, Make make, const MadeTexts* earlier);

    // Each reply of that library in its order, with what was made of it.
    template <class Visit>
    void each(Visit&& visit) const
    {
        for (const Group& group : groups_) {
            const auto& runs = group.replies.runs();
            for (std::size_t r = 0; r < runs.size(); ++r)
                for (std::size_t i = 0; i < runs[r]->size(); ++i)
                    visit((*runs[r])[i], *group.made[r]->texts[i]);
        }
    }

private:
    struct Made {
        std::vector<std::size_t> hashes; // content_hash of each reply of the run
        std::vector<std::shared_ptr<const std::string>> texts;
    };
    struct Group {
        // Held, so that no run made of is changed in place while it is.
        ReplyList replies;
        std::vector<std::shared_ptr<const Made>> made; // of each of its runs
    };
    std::vector<Group> groups_;
};

} // namespace library
