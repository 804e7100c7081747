#pragma once
// Two copies of the program may edit the library in turn, each from the file
// as it read it. A save therefore writes the file as it is now with this
// copy's own changes laid over it: the changes are what differs between the
// library as this copy last read (or saved) it and the library it holds now.
//
// Built-in replies are known by their buttons, groups by their names; the
// seller's own replies by group, title and text, so a reply that the other
// copy edited counts there as removed and added again. Where both copies
// changed the same thing this copy's change wins; a reply one copy edited and
// the other deleted is kept. Nothing either copy added is lost.
#include "library/reply_library.hpp"

namespace library {

// The file's library (theirs) with the changes from base to mine laid over
// it. The replies of mine keep their ids.
ReplyLibrary merged_library(const ReplyLibrary& base, const ReplyLibrary& mine,
                            const ReplyLibrary& theirs);

} // namespace library
