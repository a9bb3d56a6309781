#pragma once
// Golden outputs held as digests: what a consumer of the layout tables wrote (a layout file
// image, a report's lines, a list file) is pinned by a 64-bit digest of its bytes, so that a
// change of the code that must not change the output is caught byte for byte without keeping
// megabytes of expected files in the tree.
//
// When a digest differs, the test names the output and its digest; with VAREX_GOLDEN_DUMP set to
// a folder, it also writes the output there under its name. Dump the outputs of the build before
// the change and of the build after it into two folders and compare them with cmp or diff.
//
// ScrambleLayout fills the records with seeded noise, so that the rules of a consumer show on
// every field at once: a field it writes holds the rule's value afterwards, a field it leaves
// alone keeps its noise, and references hit often (most 16-bit words are small numbers).
#include <string>
#include <string_view>

namespace varex::test {

// 64-bit FNV-1a of the bytes, as 16 hexadecimal digits.
std::string Digest(std::string_view bytes);

// EXPECTs that the bytes have the digest (see above for VAREX_GOLDEN_DUMP).
void ExpectDigest(std::string_view name, std::string_view bytes, std::string_view digest);

// Every byte of every record of the layout tables (the fixed tables, the growable tables as long
// as they are, the desk and the storage-list placement) overwritten with noise of the seed: each
// 16-bit word, on its own, a number from -2 to 40 (three in four) or any 16 bits. Counts and table
// lengths stay. The same seed gives the same bytes on every machine.
void ScrambleLayout(unsigned seed);

// The same noise over one record's bytes.
void ScrambleBytes(void* record, std::size_t size, unsigned seed);

} // namespace varex::test
