#pragma once
// The library as the windows list it, made once per change of the library:
// each reply found by its id in constant time, its line of the list (title
// and the start of its text, UTF-8 as the desktop shows it), and the search.
// Search keys are taken over from the index before for every reply the
// change did not touch (see made_texts.hpp). Lines are made when asked for:
// a list asks only for the rows it draws, and a program idling in the tray
// holds no line.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/text.hpp"
#include "library/library_store.hpp"
#include "library/reply_search.hpp"

namespace library {

class LibraryIndex {
public:
    LibraryIndex(std::shared_ptr<const LoadedLibrary> loaded, const LibraryIndex* earlier);

    const LoadedLibrary* source() const { return loaded_.get(); }
    const ReplyLibrary& library() const { return loaded_->library; }
    const Reply* find(ReplyId id) const;
    std::optional<ReplyLibrary::Place> place_of(ReplyId id) const;
    // "title　—　text", the text on one line and cut after 60 characters.
    std::string line(ReplyId id) const;
    const ReplySearch& search() const { return search_; }

    // The search's matches that lie in the groups (ascending indices).
    std::vector<ReplyId> filter(const Text& query, std::span<const std::size_t> groups) const;

private:
    std::shared_ptr<const LoadedLibrary> loaded_;
    ReplySearch search_;
};

} // namespace library
