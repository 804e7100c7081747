#pragma once
// Material packs: posts with their pictures in one file, for another seller or
// another computer (the format is in material_texts.hpp). Each picture goes
// once, named by the hash of its content as in the store. A pack is read
// through before anything of it is kept: a pack cut short, damaged, holding a
// file that is no picture or a picture whose bytes do not give its name
// imports nothing, and the seller is told why in one line.
#include <vector>

#include "host/text.hpp"
#include "material/posts_file.hpp"

namespace material {

// The posts in the given order, with the pictures they show from
// `pictures_folder`. False when a picture cannot be read or the file cannot
// be written, and then no file is left at `path`.
bool export_material_pack(const Text& path, const std::vector<Post>& posts,
                          const Text& pictures_folder);

enum class MaterialPackProblem {
    None,
    Unreadable,
    NotAPack,   // no pack's first line: another file
    Cut,        // ends before its last line
    Damaged,    // a line or block not understood, or a picture missing
    BadPicture, // bytes the library does not take as a picture
    Mismatch,   // a picture whose bytes do not give its name
    TooLarge,   // a block that claims more than a picture or posts file may hold
    Empty,      // no post in it
    NotStored,  // its pictures could not be written to the store
};

struct MaterialPackReading {
    MaterialPackProblem problem = MaterialPackProblem::None;
    std::vector<Post> posts; // in the pack's order; their numbers are the pack's
};

// Reads the pack through twice: once to check all of it, then to store in
// `pictures_folder` each picture the store lacks (one it holds is not
// written again). Nothing is stored from a pack that fails the check.
MaterialPackReading import_material_pack(const Text& path, const Text& pictures_folder);

// What the seller is told (GBK); empty for None.
Text material_pack_message(MaterialPackProblem problem);

} // namespace material
