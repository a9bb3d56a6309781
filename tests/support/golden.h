#pragma once
// Golden outputs held as digests: what a consumer of the layout tables wrote (a layout file
// image, a report's lines, a list file) is pinned by a 64-bit digest of its bytes, so that a
// change of the code that must not change the output is caught byte for byte without keeping
// megabytes of expected files in the tree.
//
// When a digest differs, the failure names the output, its size, both digests and the place in
// the test's source that holds the golden digest, and says what to do:
// - to see what changed, run the test on the code before the change with VAREX_GOLDEN_DUMP set to
//   a folder (each output is written there under its name, whether it differs or not), then on
//   the changed code with VAREX_GOLDEN_REFERENCE set to that folder: the failure then shows the
//   first differing line (its number, the golden's text and the new one);
// - once the difference is checked and meant, take the new golden by putting the new digest in
//   place of the old one at the place named.
//
// ScrambleLayout fills the records with seeded noise, so that the rules of a consumer show on
// every field at once: a field it writes holds the rule's value afterwards, a field it leaves
// alone keeps its noise, and references hit often (most 16-bit words are small numbers).
#include <cstddef>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

namespace varex::test {

// 64-bit FNV-1a of the bytes, as 16 hexadecimal digits.
std::string Digest(std::string_view bytes);

// EXPECTs that the bytes have the digest (see above for what a failure says).
void ExpectDigest(std::string_view name, std::string_view bytes, std::string_view digest,
                  std::source_location at = std::source_location::current());

// The failure's text for output `name` whose bytes do not have the golden digest, written at
// `at`; reference: the output as it was (VAREX_GOLDEN_REFERENCE), or null when not at hand.
std::string GoldenMismatch(std::string_view name, std::string_view bytes, std::string_view golden,
                           const std::source_location& at, const std::string* reference);

// Every byte of every record of the layout tables (the fixed tables, the growable tables as long
// as they are, the desk and the storage-list placement) overwritten with noise of the seed: each
// 16-bit word, on its own, a number from -2 to 40 (three in four) or any 16 bits. Counts and table
// lengths stay. The same seed gives the same bytes on every machine.
void ScrambleLayout(unsigned seed);

// The place of every record whose symbols stand on a view (blocks, turnouts, lines, signals,
// others, crossings, tracks: Index, Lupe, Beru), kept at construction and put back by Restore, so
// that a layout in noise still loads and creates its symbols.
class KeptPlaces {
public:
    KeptPlaces();
    ~KeptPlaces();
    KeptPlaces(const KeptPlaces&) = delete;
    KeptPlaces& operator=(const KeptPlaces&) = delete;
    void Restore() const;

private:
    struct Places;
    std::unique_ptr<Places> places_;
};

// The same noise over one record's bytes.
void ScrambleBytes(void* record, std::size_t size, unsigned seed);

} // namespace varex::test
