/*
 * Remembers trial-raster answers in one process-wide State, backed by a single file in the set
 * folder. Find and Add both take the lock, load the file through ReadOnce on first use, and look
 * records up by a key built from the document's hash, its length and the trial size. Add then
 * rewrites the whole file, sealed with a checksum and stamped with the rasteriser's files. A load
 * fills the table only if every check passes, so a damaged or outdated file costs a fresh trial
 * and never gives an answer.
 */
#include "engine/render/art_probe_cache.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/file_io.h"
#include "engine/platform/file_stamp.h"

namespace engine {

namespace {

// The first seven bytes tell the kind of file and the last one its layout; ReadOnce compares them
// separately.
constexpr char kMagic[8] = {'R', 'C', 'P', 'R', 'O', 'B', 'E', '2'};
constexpr size_t kMaxStampBytes = 1 << 14;
constexpr size_t kMaxEntries = 1 << 16;
constexpr const char* kFileName = "/art-probes.bin";

// Passing an earlier result as `h` continues the hash, which lets Key chain several fields into
// one value.
uint64_t Fnv1a(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}

// One answer as stored: the document's hash and length, the trial size, the answer.
struct Record {
  // Records go to disk as raw memory, so field order and widths are the file format. The fields
  // before `unused` take 36 bytes and 8-byte alignment rounds that up to 40; `unused` names those
  // last four bytes so that they are zeroed rather than left as padding.
  uint64_t hash;
  uint64_t length;
  int32_t probeW, probeH;
  int32_t usable, width, height;
  int32_t unused;
};
static_assert(sizeof(Record) == 40);

// Uses only the fields that identify a question, so a Record from Describe, with no answer yet,
// gets the same key as the stored one.
uint64_t Key(const Record& r) {
  uint64_t k = Fnv1a(&r.hash, sizeof r.hash);
  k = Fnv1a(&r.length, sizeof r.length, k);
  k = Fnv1a(&r.probeW, sizeof r.probeW, k);
  return Fnv1a(&r.probeH, sizeof r.probeH, k);
}

// The rasteriser is SDL_image: the stamp of the file it was loaded from. Asking the library its
// version instead would load it, and with it SDL and its fifty libraries, in a run that finds
// every answer here.
std::string RasteriserStamp() {
  return StampFiles(LoadedLibraryFiles({"libSDL2_image"}));
}

// `mutex` guards every other field. ReadOnce and Write don't lock it themselves: the caller must
// already hold it.
struct State {
  std::mutex mutex;
  std::string folder;
  bool read = false;
  std::string note;
  std::unordered_map<uint64_t, Record> records;

  std::string path() const { return folder + kFileName; }

  // Reads the file the first time it is needed; a bad file leaves nothing read and a note.
  void ReadOnce() {
    if (read || folder.empty()) return;
    // Set before the checks, so a missing or bad file is not tried again on each lookup; SetFolder
    // and Forget reset it.
    read = true;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path(), ec);
    if (ec || status.type() == fs::file_type::not_found) return;
    auto bad = [this](const std::string& why) {
      note = "art check cache " + path() + ": " + why + "; checking the art again";
      records.clear();
    };
    if (status.type() != fs::file_type::regular) return bad("not a plain file");
    const uintmax_t size = fs::file_size(path(), ec);
    if (ec) return bad("cannot be read");
    // Tested before the buffer is allocated, so a huge file can't claim that much memory.
    if (size > sizeof kMagic + 2 * sizeof(uint64_t) + kMaxStampBytes +
                   kMaxEntries * sizeof(Record) + sizeof(uint64_t))
      return bad("oversized (" + std::to_string(size) + " bytes)");
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream in(path(), std::ios::binary);
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size)))
      return bad("cannot be read");
    // The smallest possible file is 32 bytes: magic, two counts and a checksum. The size is tested
    // first because memcmp and the reads below rely on it.
    if (size < sizeof kMagic + 2 * sizeof(uint64_t) + sizeof(uint64_t) ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic - 1) != 0)
      return bad("not an art check file");
    if (bytes[sizeof kMagic - 1] != kMagic[sizeof kMagic - 1]) return;  // an older layout
    uint64_t stampBytes = 0, count = 0, checksum = 0;
    std::memcpy(&stampBytes, bytes.data() + 8, 8);
    // Bounding the length first keeps the sum for `header` from wrapping around.
    if (stampBytes > kMaxStampBytes) return bad("corrupt (its sizes do not add up)");
    const size_t header = sizeof kMagic + 2 * sizeof(uint64_t) + stampBytes;
    if (size < header + sizeof(uint64_t)) return bad("corrupt (its sizes do not add up)");
    std::memcpy(&count, bytes.data() + 16 + stampBytes, 8);
    // The sizes must match exactly: a 100-byte stamp and 3 records give 124 + 120 + 8 = 252 bytes.
    // The limit on `count` comes first so that the product can't overflow.
    if (count > kMaxEntries || header + count * sizeof(Record) + sizeof(uint64_t) != size)
      return bad("corrupt (its sizes do not add up)");
    std::memcpy(&checksum, bytes.data() + size - sizeof checksum, sizeof checksum);
    if (Fnv1a(bytes.data(), size - sizeof checksum) != checksum) return bad("corrupt (checksum)");
    // Made with another SDL_image (or another file of it): its answers may differ.
    if (!StampStillHolds(std::string_view(bytes).substr(16, stampBytes))) return;
    for (uint64_t i = 0; i < count; ++i) {
      Record r;
      // Copied out because the stamp's length can leave records at unaligned offsets.
      std::memcpy(&r, bytes.data() + header + i * sizeof(Record), sizeof r);
      records[Key(r)] = r;
    }
  }

  // Through a temporary file and a rename: another copy of the game never reads half a file.
  void Write() const {
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return;
    const std::string stamp = RasteriserStamp();
    // Without SDL_image's file there is nothing to check the answers against later.
    if (stamp.size() > kMaxStampBytes || StampedPaths(stamp).size() < 2) return;
    std::string bytes(kMagic, sizeof kMagic);
    const uint64_t stampBytes = stamp.size(), count = records.size();
    bytes.append(reinterpret_cast<const char*>(&stampBytes), sizeof stampBytes);
    bytes += stamp;
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    // The map's order is arbitrary, which does no harm: keys are not stored and ReadOnce works
    // them out again.
    for (const auto& [key, r] : records) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    const uint64_t checksum = Fnv1a(bytes.data(), bytes.size());
    bytes.append(reinterpret_cast<const char*>(&checksum), sizeof checksum);
    WriteCacheFile(path(), bytes);
  }
};

State& Get() {
  static State state;
  return state;
}

// `r{}` zeroes the answer and `unused`, so every byte later written is defined.
Record Describe(std::string_view svg, int probeW, int probeH) {
  Record r{};
  r.hash = Fnv1a(svg.data(), svg.size());
  r.length = svg.size();
  r.probeW = probeW;
  r.probeH = probeH;
  return r;
}

}  // namespace

// Drops the old folder's records, so the next Find or Add reads the new folder's file. A note not
// yet taken stays.
void ArtProbeCache::SetFolder(std::string folder) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.folder = std::move(folder);
  s.read = false;
  s.records.clear();
}

std::optional<ArtProbe> ArtProbeCache::Find(std::string_view svg, int probeW, int probeH) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (s.folder.empty()) return std::nullopt;
  s.ReadOnce();
  const Record want = Describe(svg, probeW, probeH);
  auto it = s.records.find(Key(want));
  if (it == s.records.end()) return std::nullopt;
  const Record& r = it->second;
  // Two questions can share a 64-bit key, so the fields themselves are compared; a mismatch counts
  // as not found.
  if (r.hash != want.hash || r.length != want.length || r.probeW != probeW || r.probeH != probeH)
    return std::nullopt;
  return ArtProbe{r.usable != 0, r.width, r.height};
}

void ArtProbeCache::Add(std::string_view svg, int probeW, int probeH, const ArtProbe& probe) {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  if (s.folder.empty()) return;
  // Loads the old answers before writing; otherwise the rewrite would replace them all with this
  // one.
  s.ReadOnce();
  // A full table is emptied rather than trimmed, which keeps the count within what ReadOnce
  // accepts.
  if (s.records.size() >= kMaxEntries) s.records.clear();
  Record r = Describe(svg, probeW, probeH);
  r.usable = probe.usable ? 1 : 0;
  r.width = probe.width;
  r.height = probe.height;
  s.records[Key(r)] = r;
  s.Write();
}

std::string ArtProbeCache::TakeNote() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  return std::exchange(s.note, {});
}

// Keeps the folder, so the next Find reads the file again.
void ArtProbeCache::Forget() {
  State& s = Get();
  std::lock_guard lock(s.mutex);
  s.read = false;
  s.note.clear();
  s.records.clear();
}

}  // namespace engine
