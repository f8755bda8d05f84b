/*
 * Walks a font file in memory and confirms that what stb_truetype will read lies inside it.
 * FontCheck::check() makes one Checker per call, whose run() takes the table directory, the fixed
 * tables, the character map, kerning and the outlines in turn and stops at the first failure. That
 * order is needed: directory() fills the table map, fixed_tables() then sets head_ and the glyph
 * count, and the outline checks build on both. Tables are passed around as Spans, whose readers do
 * no checking of their own, so has() comes before them. The outcome is either the facts or one
 * sentence saying what is wrong.
 */
#include "text/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine::detail {

namespace {

// A table or a part of one: offsets into it are checked against its length before every read.
struct Span {
  // Null stands for a table the font does not have; callers test this pointer, not the length.
  const uint8_t* p = nullptr;
  std::size_t n = 0;

  // Subtracting keeps a huge off or len from wrapping around: with n = 10, off = 8 and len = 4 the
  // second test is 4 <= 2, so false. An off equal to n passes only with a len of 0.
  bool has(std::size_t off, std::size_t len) const { return off <= n && len <= n - off; }
  uint8_t u8(std::size_t off) const { return p[off]; }
  // Font files are big-endian: the bytes 1 and 2 read as 0x0102, which is 258.
  uint16_t u16(std::size_t off) const { return static_cast<uint16_t>(p[off] << 8 | p[off + 1]); }
  int16_t s16(std::size_t off) const { return static_cast<int16_t>(u16(off)); }
  uint32_t u32(std::size_t off) const {
    // The casts come before the shifts because a byte would otherwise be promoted to int, and one
    // of 0x80 or more shifted by 24 does not fit there.
    return static_cast<uint32_t>(p[off]) << 24 | static_cast<uint32_t>(p[off + 1]) << 16 |
           static_cast<uint32_t>(p[off + 2]) << 8 | p[off + 3];
  }
};

// Reads four bytes on both sides, so a shorter tag needs its padding spaces, as in "CFF ".
bool tag_is(const uint8_t* p, const char* t) {
  return p[0] == static_cast<uint8_t>(t[0]) && p[1] == static_cast<uint8_t>(t[1]) &&
         p[2] == static_cast<uint8_t>(t[2]) && p[3] == static_cast<uint8_t>(t[3]);
}

// The version tags stb takes for a single font.
bool is_font_tag(const uint8_t* p) {
  static const uint8_t one[4] = {'1', 0, 0, 0}, v1[4] = {0, 1, 0, 0};
  return std::equal(p, p + 4, one) || std::equal(p, p + 4, v1) || tag_is(p, "typ1") || tag_is(p, "OTTO") ||
         tag_is(p, "true");
}

class Checker {
 public:
  Checker(const uint8_t* data, std::size_t size) : file_{data, size} {}

  std::optional<FontFacts> run(std::string* why) {
    // The && chain stops at the first check that fails, so each one may rely on those to its left.
    // A font that has a glyf table is judged by it, even if it has a CFF table as well.
    const bool ok = directory() && fixed_tables() && character_map() && kerning() &&
                    (glyf_.p ? truetype_outlines() : cff_outlines());
    if (!ok) {
      if (why) *why = fault_;
      return std::nullopt;
    }
    return facts_;
  }

 private:
  // Always returns false, so a check can end in one statement. As nothing runs on after a failure,
  // the text kept here is the one run() reports.
  bool fail(std::string why) {
    fault_ = std::move(why);
    return false;
  }
  // The same, for the readers that answer a value or none.
  std::nullopt_t none(std::string why) {
    fault_ = std::move(why);
    return std::nullopt;
  }

  // ---- The file and its table directory ----

  bool directory() {
    if (!file_.has(0, 12)) return fail("it is too short to be a font");
    std::size_t start = 0;
    if (tag_is(file_.p, "ttcf")) {
      if (!file_.has(0, 16)) return fail("its collection header is cut short");
      const uint32_t version = file_.u32(4);
      if (version != 0x00010000 && version != 0x00020000) return fail("its collection version is unknown");
      // Read as signed: a count of 0x80000000 or more turns negative and is refused along with 0.
      if (static_cast<int32_t>(file_.u32(8)) < 1) return fail("its collection holds no font");
      // Only the first font of a collection is looked at, and font_offset later points stb at that
      // same font.
      start = file_.u32(12);
      // stb takes the offset as an int.
      if (start > 0x7fffffff || !file_.has(start, 12))
        return fail("its first font starts past the end of the file");
      if (!is_font_tag(file_.p + start)) return fail("its first font is not a TrueType or OpenType font");
    } else if (!is_font_tag(file_.p)) {
      return fail("it is not a TrueType or OpenType font");
    }
    facts_.font_offset = static_cast<int>(start);
    const std::size_t count = file_.u16(start + 4);
    // The records of 16 bytes each follow a header of 12, so 10 tables need 160 bytes from start +
    // 12.
    if (!file_.has(start + 12, count * 16)) return fail("its table directory runs past the end of the file");
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = start + 12 + 16 * i;
      const std::string tag(reinterpret_cast<const char*>(file_.p + entry), 4);
      // Table offsets count from the beginning of the file, also inside a collection, so start is
      // not added.
      const uint32_t off = file_.u32(entry + 8), len = file_.u32(entry + 12);
      // stb takes the first entry of a tag, and an offset of 0 as no table.
      if (tables_.count(tag)) continue;
      if (off == 0) {
        // The empty span is entered all the same, so that a later entry with this tag is skipped
        // as a duplicate.
        tables_[tag] = Span{};
        continue;
      }
      // This holds for tables no later check reads, too: one bad entry is enough to refuse the
      // file.
      if (!file_.has(off, len)) return fail("its " + tag + " table runs past the end of the file");
      tables_[tag] = Span{file_.p + off, len};
      offsets_[tag] = off;
    }
    glyf_ = table("glyf");
    return true;
  }

  // A tag that is not listed and one listed with offset 0 give the same null Span.
  Span table(const char* tag) const {
    auto it = tables_.find(tag);
    return it == tables_.end() ? Span{} : it->second;
  }

  // ---- The fixed tables ----

  bool fixed_tables() {
    head_ = table("head");
    hhea_ = table("hhea");
    const Span maxp = table("maxp"), hmtx = table("hmtx");
    if (!table("cmap").p) return fail("it has no cmap table");
    if (!head_.p) return fail("it has no head table");
    if (!hhea_.p) return fail("it has no hhea table");
    if (!hmtx.p) return fail("it has no hmtx table");
    if (!maxp.p) return fail("it has no maxp table");
    // truetype_outlines() later reads the loca format at byte 50 without asking again, relying on
    // this check.
    if (!head_.has(0, 54)) return fail("its head table is cut short");
    // stb divides by this number to get its scale, so a zero must not get through.
    const uint16_t units = head_.u16(18);
    if (units < 16 || units > 16384)
      return fail("its head table gives " + std::to_string(units) + " units per em");
    if (!hhea_.has(0, 36)) return fail("its hhea table is cut short");
    if (!maxp.has(0, 6)) return fail("its maxp table is cut short");
    facts_.glyph_count = maxp.u16(4);
    if (facts_.glyph_count < 1) return fail("its maxp table counts no glyph");
    const std::size_t long_metrics = hhea_.u16(34);
    if (long_metrics < 1) return fail("its hhea table counts no horizontal metric");
    // Glyphs beyond the long metrics store only a side bearing of 2 bytes and share the last
    // advance, which is why at least one long metric is required. With 100 glyphs and 90 long
    // metrics the table needs 4 * 90 + 2 * 10 = 380 bytes.
    const std::size_t short_metrics =
        static_cast<std::size_t>(facts_.glyph_count) > long_metrics ? facts_.glyph_count - long_metrics : 0;
    if (!hmtx.has(0, 4 * long_metrics + 2 * short_metrics))
      return fail("its hmtx table is shorter than its glyphs' metrics");
    return true;
  }

  // ---- The character map ----

  bool character_map() {
    const Span cmap = table("cmap");
    if (!cmap.has(0, 4)) return fail("its cmap table is cut short");
    const std::size_t count = cmap.u16(2);
    if (!cmap.has(4, 8 * count)) return fail("its cmap encodings run past the cmap table");
    // As stb chooses: the last Unicode encoding listed.
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t rec = 4 + 8 * i;
      const uint16_t platform = cmap.u16(rec), encoding = cmap.u16(rec + 2);
      // There is no break on a match, so a later record replaces an earlier one. Only the subtable
      // chosen in the end is checked; the others may be broken without harm to the result.
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) chosen = cmap.u32(rec + 4);
    }
    if (!chosen) return fail("it has no Unicode character map");
    if (!cmap.has(*chosen, 2)) return fail("its character map starts past the cmap table");
    // Offsets from here on count from the subtable, while its length runs to the end of cmap,
    // whatever length the subtable states for itself.
    const Span sub{cmap.p + *chosen, cmap.n - *chosen};
    const uint16_t format = sub.u16(0);
    switch (format) {
      case 0:
        if (!sub.has(0, 6) || !sub.has(0, sub.u16(2)))
          return fail("its character map runs past the cmap table");
        return true;
      // The count sits at byte 8 and the glyph numbers, 2 bytes each, start at byte 10.
      case 6:
        if (!sub.has(0, 10) || !sub.has(10, 2 * static_cast<std::size_t>(sub.u16(8))))
          return fail("its character map runs past the cmap table");
        return true;
      case 4:
        return segment_map(sub);
      case 12:
      case 13:
        // Dividing the room left avoids multiplying a 32-bit count from the file: with sub.n = 40
        // there is room for (40 - 16) / 12 = 2 groups. The has() before it keeps sub.n - 16 from
        // wrapping.
        if (!sub.has(0, 16) || sub.u32(12) > (sub.n - 16) / 12)
          return fail("its character map runs past the cmap table");
        return true;
      default:
        return fail("its Unicode character map has format " + std::to_string(format) + ", which is not read");
    }
  }

  bool segment_map(const Span& sub) {
    if (!sub.has(0, 14)) return fail("its character map is cut short");
    // The file stores twice the number of segments, and likewise doubles the two search fields
    // below.
    const std::size_t segments = sub.u16(6) >> 1;
    if (segments < 1) return fail("its character map has no segment");
    if (!sub.has(0, 16 + 8 * segments)) return fail("its character map runs past the cmap table");
    // The binary search starts rangeShift segments in and probes at most searchRange - 1 further.
    const std::size_t search_range = sub.u16(8) >> 1, range_shift = sub.u16(12) >> 1;
    // For 39 segments a font stores 64 and 14, giving a search range of 32 and a shift of 7; 7 +
    // 32 = 39 just passes.
    if (range_shift >= segments || range_shift + search_range > segments)
      return fail("its character map's search fields point past its segments");
    // Four arrays of 16-bit values lie one after another, with 2 bytes of padding after the first.
    // For 3 segments the ends are at 14, the starts at 22, the deltas at 28 and the range offsets
    // at 34, and the last array stops at 40.
    const std::size_t ends = 14, starts = 16 + 2 * segments, range_offsets = 16 + 6 * segments;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t first = sub.u16(starts + 2 * i), last = sub.u16(ends + 2 * i);
      const std::size_t offset = sub.u16(range_offsets + 2 * i);
      // With an offset of 0 the glyph is computed from the delta and no list is read; a segment
      // whose first code lies after its last matches nothing.
      if (offset == 0 || first > last) continue;
      // The offset counts from the place where it is itself stored. A segment for codes 65 to 90
      // needs 26 entries there, so 52 bytes.
      if (!sub.has(range_offsets + 2 * i + offset, 2 * (last - first + 1)))
        return fail("its character map's glyph list runs past the cmap table");
    }
    return true;
  }

  // ---- Kerning ----

  bool kerning() {
    // stb reads pairs from GPOS when the font has one, and the kern table only otherwise.
    if (const Span gpos = table("GPOS"); gpos.p) return pair_positioning(gpos);
    const Span kern = table("kern");
    // Kerning is optional, so a font with neither table passes.
    if (!kern.p) return true;
    if (!kern.has(0, 4)) return fail("its kern table is cut short");
    if (kern.u16(2) < 1) return true;
    if (!kern.has(0, 10)) return fail("its kern table is cut short");
    if (kern.u16(8) != 1) return true;
    // The pairs start at byte 18 and take 6 bytes each: two glyph numbers and a value. Their count
    // is at byte 10.
    if (!kern.has(0, 12) || !kern.has(18, 6 * static_cast<std::size_t>(kern.u16(10))))
      return fail("its kern pairs run past the kern table");
    return true;
  }

  bool pair_positioning(const Span& gpos) {
    if (!gpos.has(0, 4)) return fail("its GPOS table is cut short");
    if (gpos.u16(0) != 1 || gpos.u16(2) != 0) return true;  // a version stb leaves alone
    if (!gpos.has(0, 10)) return fail("its GPOS table is cut short");
    const std::size_t list = gpos.u16(8);
    if (!gpos.has(list, 2)) return fail("its GPOS lookup list is past the GPOS table");
    const std::size_t lookups = gpos.u16(list);
    if (!gpos.has(list + 2, 2 * lookups)) return fail("its GPOS lookup list runs past the GPOS table");
    for (std::size_t i = 0; i < lookups; ++i) {
      // Offsets are nested: a lookup's counts from the lookup list, and a subtable's from its
      // lookup.
      const std::size_t lookup = list + gpos.u16(list + 2 + 2 * i);
      if (!gpos.has(lookup, 6)) return fail("a GPOS lookup runs past the GPOS table");
      if (gpos.u16(lookup) != 2) continue;  // only pair adjustments are read
      const std::size_t subtables = gpos.u16(lookup + 4);
      if (!gpos.has(lookup + 6, 2 * subtables)) return fail("a GPOS lookup runs past the GPOS table");
      for (std::size_t k = 0; k < subtables; ++k)
        if (!pair_subtable(gpos, lookup + gpos.u16(lookup + 6 + 2 * k))) return false;
    }
    return true;
  }

  // The highest coverage index the table can give, -1 when it gives none; none when it is broken.
  std::optional<long> coverage(const Span& gpos, std::size_t at) {
    if (!gpos.has(at, 4)) return none("a GPOS coverage table runs past the GPOS table");
    const std::size_t count = gpos.u16(at + 2);
    switch (gpos.u16(at)) {
      case 1:
        if (!gpos.has(at + 4, 2 * count)) return none("a GPOS coverage table runs past the GPOS table");
        // A glyph's index is its place in the list, so 5 glyphs give 4 and an empty list gives -1.
        return static_cast<long>(count) - 1;
      case 2: {
        if (!gpos.has(at + 4, 6 * count)) return none("a GPOS coverage table runs past the GPOS table");
        long top = -1;
        for (std::size_t r = 0; r < count; ++r) {
          const std::size_t rec = at + 4 + 6 * r;
          const long first = gpos.u16(rec), last = gpos.u16(rec + 2);
          // A range hands out rising indices from its stored start: glyphs 10 to 14 starting at
          // index 3 reach 3 + 14 - 10 = 7. A range that runs backwards covers no glyph.
          if (first <= last) top = std::max(top, static_cast<long>(gpos.u16(rec + 4)) + last - first);
        }
        return top;
      }
      default:
        // An unknown format yields no index, and pair_subtable() then accepts the subtable without
        // reading on.
        return -1;
    }
  }

  bool class_definition(const Span& gpos, std::size_t at) {
    if (!gpos.has(at, 2)) return fail("a GPOS class table is past the GPOS table");
    switch (gpos.u16(at)) {
      case 1:
        // Here the classes are a plain list, 2 bytes per glyph from byte 6; in the other format
        // they are ranges of 6 bytes from byte 4.
        if (!gpos.has(at, 6) || !gpos.has(at + 6, 2 * static_cast<std::size_t>(gpos.u16(at + 4))))
          return fail("a GPOS class table runs past the GPOS table");
        return true;
      case 2:
        if (!gpos.has(at, 4) || !gpos.has(at + 4, 6 * static_cast<std::size_t>(gpos.u16(at + 2))))
          return fail("a GPOS class table runs past the GPOS table");
        return true;
      default:
        return true;
    }
  }

  bool pair_subtable(const Span& gpos, std::size_t at) {
    if (!gpos.has(at, 4)) return fail("a GPOS pair table runs past the GPOS table");
    // Both formats keep the coverage offset at byte 2, counted from the start of this subtable
    // like the other offsets in it.
    const std::optional<long> top = coverage(gpos, at + gpos.u16(at + 2));
    if (!top) return false;
    if (*top < 0) return true;
    const uint16_t format = gpos.u16(at);
    if (format != 1 && format != 2) return true;
    if (!gpos.has(at, 8)) return fail("a GPOS pair table is cut short");
    // Past this line a pair carries a single 2-byte value, which is what makes the record sizes
    // below 4 bytes (second glyph and value) and 2 bytes (class matrix).
    if (gpos.u16(at + 4) != 4 || gpos.u16(at + 6) != 0) return true;  // value formats stb does not read
    if (format == 1) {
      if (!gpos.has(at, 10)) return fail("a GPOS pair table is cut short");
      const std::size_t sets = gpos.u16(at + 8), indices = static_cast<std::size_t>(*top) + 1;
      // stb reads the offset of any index its coverage gives, and the count there, before it
      // compares the index with the number of pair sets.
      if (!gpos.has(at + 10, 2 * indices)) return fail("a GPOS pair table's sets run past the GPOS table");
      for (std::size_t i = 0; i < indices; ++i) {
        const std::size_t set = at + gpos.u16(at + 10 + 2 * i);
        if (!gpos.has(set, 2)) return fail("a GPOS pair set is past the GPOS table");
        // For an index past the number of sets only the count is read, so its list need not fit.
        if (i < sets && !gpos.has(set + 2, 4 * static_cast<std::size_t>(gpos.u16(set))))
          return fail("a GPOS pair set runs past the GPOS table");
      }
      return true;
    }
    if (!gpos.has(at, 16)) return fail("a GPOS class pair table is cut short");
    if (!class_definition(gpos, at + gpos.u16(at + 8)) || !class_definition(gpos, at + gpos.u16(at + 10)))
      return false;
    const std::size_t rows = gpos.u16(at + 12), cols = gpos.u16(at + 14);
    // One value for each pair of classes: 10 rows of 20 columns take 400 bytes from byte 16.
    if (!gpos.has(at + 16, 2 * rows * cols)) return fail("a GPOS class pair table runs past the GPOS table");
    return true;
  }

  // ---- TrueType outlines ----

  bool truetype_outlines() {
    const Span loca = table("loca");
    if (!loca.p) return fail("it has glyf outlines but no loca table");
    const uint16_t format = head_.u16(50);
    if (format > 1) return fail("its head table gives the unknown loca format " + std::to_string(format));
    const std::size_t count = static_cast<std::size_t>(facts_.glyph_count);
    const std::size_t entry = format == 0 ? 2 : 4;
    // There is one entry more than there are glyphs, since a glyph ends where the next one starts.
    if (!loca.has(0, (count + 1) * entry)) return fail("its loca table is shorter than its glyph count");
    auto at = [&](std::size_t i) -> std::size_t {
      // Short entries hold half the offset: 100 stands for byte 200 of glyf.
      return format == 0 ? loca.u16(2 * i) * std::size_t{2} : loca.u32(4 * i);
    };
    glyph_bytes_.resize(count);
    std::size_t previous = at(0);
    for (std::size_t g = 0; g < count; ++g) {
      const std::size_t next = at(g + 1);
      // Equal offsets are allowed and mean a glyph without an outline, such as a space.
      if (next < previous) return fail("its loca offsets run backwards at glyph " + std::to_string(g));
      // Testing the end alone is enough: the start is no greater, as the line above made sure.
      if (next > glyf_.n)
        return fail("its loca offset of glyph " + std::to_string(g) + " is past the end of glyf");
      glyph_bytes_[g] = Span{glyf_.p + previous, next - previous};
      previous = next;
    }
    // All three must have their full size before the first glyph() call, because a composite may
    // reach any glyph ahead of the loop.
    points_.assign(count, 0);
    reach_.assign(count, 0);
    state_.assign(count, 0);
    for (std::size_t g = 0; g < count; ++g)
      if (!glyph(g, 0)) return false;
    return true;
  }

  // Checks glyph g and the glyphs it is made of; notes how many outline points it expands to.
  bool glyph(std::size_t g, int depth) {
    if (state_[g] == 2) return true;
    // Meeting a glyph that is still being checked means a cycle: if glyph 5 uses 7 and 7 uses 5,
    // the second visit to 5 finds state 1.
    if (state_[g] == 1) return fail("glyph " + std::to_string(g) + " contains itself");
    if (depth > FontCheck::MAX_COMPONENT_DEPTH)
      return fail("glyph " + std::to_string(g) + " is nested deeper than " +
                  std::to_string(FontCheck::MAX_COMPONENT_DEPTH) + " components");
    const Span& b = glyph_bytes_[g];
    state_[g] = 1;
    // The first number of the 10-byte header is the contour count, and a negative one marks a
    // composite glyph. No bytes at all is a valid empty glyph, whose points and reach stay 0.
    const bool ok =
        b.n == 0 || (b.has(0, 10) ? (b.s16(0) >= 0 ? simple_glyph(g, b) : composite_glyph(g, b, depth))
                                  : fail("glyph " + std::to_string(g) + " is cut short"));
    state_[g] = 2;
    return ok;
  }

  bool simple_glyph(std::size_t g, const Span& b) {
    const std::string name = "glyph " + std::to_string(g);
    const std::size_t contours = static_cast<std::size_t>(b.s16(0));
    if (contours == 0) return true;
    // The 2 extra bytes are the instruction length, which follows the contour ends.
    if (!b.has(10, 2 * contours + 2)) return fail(name + "'s contour ends run past its bytes");
    // Scratch kept between glyphs: a simple glyph checks no other glyph while it uses it.
    std::vector<std::size_t>& ends = ends_;
    ends.assign(contours, 0);
    for (std::size_t c = 0; c < contours; ++c) {
      ends[c] = b.u16(10 + 2 * c);
      // Rising ends give every contour at least one point, which the contour loop at the bottom
      // counts on.
      if (c > 0 && ends[c] <= ends[c - 1]) return fail(name + "'s contour ends do not rise");
    }
    // The ends are the numbers of the last points: ends of 3 and 7 mean 8 points in two contours
    // of four.
    const std::size_t points = ends.back() + 1;
    std::size_t pos = 12 + 2 * contours;
    // pos already stands behind the length field, hence the step back: with 2 contours pos is 16
    // and the length is at 14.
    pos += b.u16(pos - 2);  // the instructions
    if (pos > b.n) return fail(name + "'s instructions run past its bytes");
    // The flags, read as stb reads them: a flag with bit 3 is followed by its repeat count.
    std::vector<uint8_t>& flags = flags_;
    flags.assign(points, 0);
    uint8_t flag = 0, repeat = 0;
    for (std::size_t i = 0; i < points; ++i) {
      if (repeat == 0) {
        if (pos >= b.n) return fail(name + " has more points than its bytes hold");
        flag = b.u8(pos++);
        if (flag & 8) {
          if (pos >= b.n) return fail(name + " has more points than its bytes hold");
          // The count is of further points: a flag followed by 3 covers four points in all. A
          // count that goes beyond the last point is simply cut off by the loop.
          repeat = b.u8(pos++);
        }
      } else {
        --repeat;
      }
      flags[i] = flag;
    }
    const std::size_t flags_at = pos;
    // All x coordinates come before all y coordinates, so there is one pass for each, with short
    // bits 2 and 4 and same bits 16 and 32. This pass only adds up sizes, so the reading pass
    // below needs no checks.
    for (const uint8_t short_bit : {uint8_t{2}, uint8_t{4}})
      for (std::size_t i = 0; i < points; ++i) {
        const uint8_t same_bit = static_cast<uint8_t>(short_bit << 3);
        pos += (flags[i] & short_bit) ? 1 : (flags[i] & same_bit) ? 0 : 2;
      }
    if (pos > b.n) return fail(name + " has more points than its bytes hold");
    // The coordinates, as stb keeps them (16 bits each): how far the outline reaches.
    double reach = 0;
    pos = flags_at;
    for (const uint8_t short_bit : {uint8_t{2}, uint8_t{4}}) {
      const uint8_t same_bit = static_cast<uint8_t>(short_bit << 3);
      int64_t v = 0;
      for (std::size_t i = 0; i < points; ++i) {
        // The same bit has two meanings: for a one-byte step it is the sign, set for plus; without
        // the short bit it says the coordinate did not change and no bytes are stored.
        if (flags[i] & short_bit) {
          const int64_t d = b.u8(pos++);
          v += (flags[i] & same_bit) ? d : -d;
        } else if (!(flags[i] & same_bit)) {
          v += b.s16(pos);
          pos += 2;
        }
        // The sum is kept in 64 bits and cut to 16 only for the measurement, so a running value of
        // 40000 counts as -25536.
        reach = std::max(reach, std::fabs(static_cast<double>(static_cast<int16_t>(v))));
      }
    }
    reach_[g] = reach;
    // A contour that starts off the curve takes its start from the point after it: stb looks
    // one past a contour of one such point.
    std::size_t first = 0;
    for (std::size_t c = 0; c < contours; ++c) {
      if (!(flags[first] & 1) && ends[c] == first)
        return fail(name + " has a contour of one point off the curve");
      first = ends[c] + 1;
    }
    // Two more per contour leave room for the points that starting and closing it can add: 8
    // points in 2 contours count as 12.
    points_[g] = points + 2 * contours;
    return true;
  }

  bool composite_glyph(std::size_t g, const Span& b, int depth) {
    const std::string name = "glyph " + std::to_string(g);
    std::size_t pos = 10, points = 0;
    for (bool more = true; more;) {
      if (!b.has(pos, 4)) return fail(name + "'s components run past its bytes");
      const uint16_t flags = b.u16(pos), part = b.u16(pos + 2);
      pos += 4;
      if (!(flags & 2)) return fail(name + " places a component by matching points, which is not read");
      // Bit 0 makes the two placement arguments 16 bits wide; otherwise they are one byte each.
      const std::size_t args = pos, matrix = pos + ((flags & 1) ? 4 : 2);
      // The matrix is one scale, separate x and y scales, or four numbers, 2 bytes each. With
      // 16-bit arguments and two scales a component takes 4 + 4 + 4 = 12 bytes.
      pos = matrix + ((flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
      // Covers the arguments and the matrix together, so the reads further down go without a
      // check.
      if (pos > b.n) return fail(name + "'s components run past its bytes");
      // Has to come before the call below, which uses the number as an index without testing it.
      if (part >= static_cast<std::size_t>(facts_.glyph_count))
        return fail(name + " is made of glyph " + std::to_string(part) + ", which does not exist");
      // The component must be checked before its points_ and reach_ are used, since that call is
      // what fills them in.
      if (!glyph(part, depth + 1)) return false;
      points += points_[part];
      // stb moves the component's points as floats and stores them in 16 bits again: they must
      // stay in that range wherever the component is placed.
      const double dx = (flags & 1) ? b.s16(args) : static_cast<int8_t>(b.u8(args));
      const double dy = (flags & 1) ? b.s16(args + 2) : static_cast<int8_t>(b.u8(args + 1));
      double a = 1, bb = 0, c = 0, d = 1;
      // These are 2.14 fixed-point numbers: 16384 is 1.0 and 8192 is 0.5.
      auto f2dot14 = [&](std::size_t at) { return b.s16(at) / 16384.0; };
      if (flags & 8) {
        a = d = f2dot14(matrix);
      } else if (flags & 0x40) {
        a = f2dot14(matrix);
        d = f2dot14(matrix + 2);
      } else if (flags & 0x80) {
        a = f2dot14(matrix);
        bb = f2dot14(matrix + 2);
        c = f2dot14(matrix + 4);
        d = f2dot14(matrix + 6);
      }
      const double r = reach_[part];
      // An upper bound, with both coordinates taken at the component's full reach and all signs
      // adding up. At scale 0.5, reach 1000 and dx 100 it is 0.5 * (0.5 * 1000 + 100) = 300.
      const double rx = std::hypot(a, bb) * ((std::fabs(a) + std::fabs(c)) * r + std::fabs(dx));
      const double ry = std::hypot(c, d) * ((std::fabs(bb) + std::fabs(d)) * r + std::fabs(dy));
      if (std::max(rx, ry) > 32767) return fail(name + " places a component outside the outline range");
      // The widest component sets the reach, for the case that this glyph is itself part of
      // another.
      reach_[g] = std::max(reach_[g], std::max(rx, ry));
      // A component counts again each time it is used, so a few nested glyphs can multiply into a
      // huge outline. Testing inside the loop ends the work as soon as the limit is passed.
      if (points > FontCheck::MAX_GLYPH_POINTS)
        return fail(name + " expands to more than " + std::to_string(FontCheck::MAX_GLYPH_POINTS) +
                    " points");
      more = flags & 0x20;
    }
    points_[g] = points;
    return true;
  }

  // ---- CFF outlines ----

  struct Index {
    // end is the position just after the INDEX, where the next one in a row begins.
    std::size_t count = 0, end = 0;
    std::vector<std::size_t>
        bounds;  // count + 1 positions in the table: item i is [bounds[i], bounds[i + 1])
  };

  std::optional<Index> index(const Span& cff, std::size_t at, const char* what) {
    Index ix;
    if (!cff.has(at, 2)) return none(std::string("its CFF ") + what + " is past the CFF table");
    ix.count = cff.u16(at);
    // An empty INDEX is only its 2-byte count: no offset size and no offsets follow, and bounds
    // stays empty.
    if (ix.count == 0) {
      ix.end = at + 2;
      return ix;
    }
    if (!cff.has(at, 3)) return none(std::string("its CFF ") + what + " is cut short");
    const std::size_t size = cff.u8(at + 2);
    if (size < 1 || size > 4)
      return fail(std::string("its CFF ") + what + " has offsets of size " + std::to_string(size)),
             std::nullopt;
    if (!cff.has(at + 3, (ix.count + 1) * size))
      return none(std::string("its CFF ") + what + " runs past the CFF table");
    // Offsets start at 1, so they count from the byte before the data. With at = 0, two items and
    // one-byte offsets, the offsets fill bytes 3 to 5, base is 5 and the first item starts at 6.
    const std::size_t base = at + 3 + (ix.count + 1) * size - 1;
    ix.bounds.resize(ix.count + 1);
    for (std::size_t i = 0; i <= ix.count; ++i) {
      std::size_t v = 0;
      for (std::size_t k = 0; k < size; ++k) v = v << 8 | cff.u8(at + 3 + i * size + k);
      // Subtracting base gives back the previous raw offset. Equal neighbours are fine and make an
      // empty item.
      if (v < 1 || (i > 0 && v < ix.bounds[i - 1] - base))
        return none(std::string("its CFF ") + what + "'s offsets run backwards");
      ix.bounds[i] = base + v;
    }
    ix.end = ix.bounds.back();
    // As the offsets do not fall, the last one lying inside the table puts all items inside it.
    if (ix.end > cff.n) return none(std::string("its CFF ") + what + " runs past the CFF table");
    return ix;
  }

  // The integer operands of the first entry of `key` in a DICT, as stb reads them; none when the
  // DICT is broken, an empty list when the key is absent.
  std::optional<std::vector<long>> dict_ints(const Span& cff, std::size_t from, std::size_t to, int key,
                                             const char* what) {
    std::size_t pos = from;
    while (pos < to) {
      std::vector<long> operands;
      bool real = false;
      // Operands come before their operator, and bytes below 28 are operators. The caller
      // guarantees that from and to lie within the table.
      while (pos < to && cff.u8(pos) >= 28) {
        const uint8_t b0 = cff.u8(pos++);
        long v = 0;
        std::size_t extra = 0;
        if (b0 == 30) {
          real = true;
          while (pos < to) {
            const uint8_t nibbles = cff.u8(pos++);
            // A real number is packed as half-bytes and ends at the first one that is 0xF.
            if ((nibbles & 0xF) == 0xF || (nibbles >> 4) == 0xF) break;
          }
          // A zero keeps the operand's place. It does no harm in entries that are not asked for;
          // the requested key is refused further down if any of its operands was real.
          operands.push_back(0);
          continue;
        }
        if (b0 >= 32 && b0 <= 246) {
          // One-byte numbers: 32 gives -107, 139 gives 0 and 246 gives 107.
          v = b0 - 139;
        } else if (b0 >= 247 && b0 <= 254) {
          extra = 1;
        } else if (b0 == 28) {
          extra = 2;
        } else if (b0 == 29) {
          extra = 4;
        } else {
          return none(std::string("its CFF ") + what + " holds an unknown operand");
        }
        if (pos + extra > to) return none(std::string("its CFF ") + what + " is cut short");
        // Two-byte numbers go on where the one-byte ones stop: 247 with 0 gives 108, and 250 with
        // 255 gives 3 * 256 + 255 + 108 = 1131. The line below mirrors this for negative numbers,
        // from -108 down.
        if (b0 >= 247 && b0 <= 250) v = (b0 - 247) * 256 + cff.u8(pos) + 108;
        if (b0 >= 251 && b0 <= 254) v = -(b0 - 251) * 256 - cff.u8(pos) - 108;
        if (b0 == 28) v = cff.u16(pos);
        if (b0 == 29) v = static_cast<long>(cff.u32(pos));
        pos += extra;
        operands.push_back(v);
      }
      if (pos >= to) break;
      int op = cff.u8(pos++);
      // Byte 12 announces a two-byte operator. The added 0x100 keeps it apart from the one-byte
      // ones, so callers ask for 12 6 as 0x100 | 6.
      if (op == 12) op = 0x100 | (pos < to ? cff.u8(pos++) : 0);
      if (op == key) {
        if (real)
          return fail(std::string("its CFF ") + what + " gives a real where a whole number is read"),
                 std::nullopt;
        return operands;
      }
    }
    return std::vector<long>{};
  }

  // A Private DICT's place, and its Subrs INDEX when it names one.
  bool private_dict(const Span& cff, std::size_t from, std::size_t to, const char* what) {
    const std::optional<std::vector<long>> loc = dict_ints(cff, from, to, 18, what);
    if (!loc) return false;
    // The entry holds the size first and then the offset. A missing entry or a zero in either
    // means there is no Private DICT, which is accepted.
    if (loc->size() < 2 || (*loc)[0] == 0 || (*loc)[1] == 0) return true;
    const long size = (*loc)[0], off = (*loc)[1];
    if (size < 0 || off < 0 || !cff.has(static_cast<std::size_t>(off), static_cast<std::size_t>(size)))
      return fail("its CFF Private DICT runs past the CFF table");
    const std::optional<std::vector<long>> subrs = dict_ints(
        cff, static_cast<std::size_t>(off), static_cast<std::size_t>(off + size), 19, "Private DICT");
    if (!subrs) return false;
    if (subrs->empty() || subrs->front() == 0) return true;
    // The subroutine offset counts from the Private DICT and not from the table: a DICT at 2000
    // that says 60 has its INDEX at 2060.
    const long at = off + subrs->front();
    if (at < 0) return fail("its CFF local subroutines are before the CFF table");
    return index(cff, static_cast<std::size_t>(at), "local subroutines").has_value();
  }

  bool cff_outlines() {
    const Span cff = table("CFF ");
    if (!cff.p) return fail("it has neither glyf nor CFF outlines");
    facts_.cff_offset = offsets_["CFF "];
    facts_.cff_length = cff.n;
    if (!cff.has(0, 4)) return fail("its CFF header is cut short");
    // Byte 2 of the header is the header's own size. The name, top DICT, string and global
    // subroutine INDEXes follow without gaps, so each is found from the end of the one before.
    const std::optional<Index> names = index(cff, cff.u8(2), "name INDEX");
    if (!names) return false;
    const std::optional<Index> top = index(cff, names->end, "top DICT INDEX");
    if (!top) return false;
    if (top->count < 1) return fail("its CFF table has no top DICT");
    const std::optional<Index> strings = index(cff, top->end, "string INDEX");
    if (!strings || !index(cff, strings->end, "global subroutines")) return false;
    const std::size_t from = top->bounds[0], to = top->bounds[1];
    // Tells a broken DICT (no value) from an absent key (0), so the tests below can treat 0 as not
    // given.
    const auto one = [&](int key) -> std::optional<long> {
      const std::optional<std::vector<long>> v = dict_ints(cff, from, to, key, "top DICT");
      if (!v) return std::nullopt;
      return v->empty() ? 0 : v->front();
    };
    const std::optional<long> charstrings = one(17), type = one(0x100 | 6), fdarray = one(0x100 | 36),
                              fdselect = one(0x100 | 37);
    if (!charstrings || !type || !fdarray || !fdselect) return false;
    if (!private_dict(cff, from, to, "top DICT")) return false;
    // 0 means the entry is absent, and CFF then takes type 2.
    if (*type != 0 && *type != 2) return fail("its CFF charstrings are of type " + std::to_string(*type));
    if (*charstrings <= 0) return fail("its CFF table has no charstrings");
    const std::optional<Index> glyphs = index(cff, static_cast<std::size_t>(*charstrings), "charstrings");
    if (!glyphs) return false;
    // Surplus charstrings are accepted, since glyph numbers are limited by the count from maxp.
    if (glyphs->count < static_cast<std::size_t>(facts_.glyph_count))
      return fail("its CFF table has fewer charstrings than glyphs");
    // Without an array of font DICTs the top DICT's Private DICT, checked above, serves the whole
    // font.
    if (*fdarray == 0) return true;
    if (*fdarray < 0 || *fdselect <= 0) return fail("its CFF font dictionaries are misplaced");
    const std::optional<Index> dicts = index(cff, static_cast<std::size_t>(*fdarray), "font DICT INDEX");
    if (!dicts) return false;
    for (std::size_t i = 0; i < dicts->count; ++i)
      if (!private_dict(cff, dicts->bounds[i], dicts->bounds[i + 1], "font DICT")) return false;
    facts_.fdselect_offset = static_cast<std::size_t>(*fdselect);
    return font_dict_select(cff, facts_.fdselect_offset, dicts->count);
  }

  bool font_dict_select(const Span& cff, std::size_t at, std::size_t dicts) {
    const std::size_t glyphs = static_cast<std::size_t>(facts_.glyph_count);
    if (!cff.has(at, 1)) return fail("its CFF FDSelect is past the CFF table");
    const uint8_t format = cff.u8(at);
    if (format == 0) {
      if (!cff.has(at + 1, glyphs)) return fail("its CFF FDSelect runs past the CFF table");
      // One byte per glyph, giving the number of its font DICT.
      for (std::size_t g = 0; g < glyphs; ++g)
        if (cff.u8(at + 1 + g) >= dicts)
          return fail("its CFF FDSelect names a font DICT that does not exist");
      return true;
    }
    if (format != 3)
      return fail("its CFF FDSelect has format " + std::to_string(format) + ", which is not read");
    if (!cff.has(at, 5)) return fail("its CFF FDSelect is cut short");
    const std::size_t ranges = cff.u16(at + 1);
    // Each range is 3 bytes, its first glyph and a font DICT number; the 2 bytes at the end close
    // the last range.
    if (!cff.has(at + 3, 3 * ranges + 2)) return fail("its CFF FDSelect runs past the CFF table");
    // Every glyph in some range, so that each finds its dictionary.
    std::size_t start = cff.u16(at + 3);
    if (start != 0 || ranges == 0) return fail("its CFF FDSelect leaves glyphs without a font DICT");
    for (std::size_t r = 0; r < ranges; ++r) {
      const std::size_t rec = at + 3 + 3 * r;
      // A range ends where the next begins, or at the closing number. Ranges from 0 and 40 closed
      // by 100 cover glyphs 0 to 39 and 40 to 99.
      const std::size_t end = cff.u16(rec + 3);
      if (cff.u8(rec + 2) >= dicts) return fail("its CFF FDSelect names a font DICT that does not exist");
      if (end <= start) return fail("its CFF FDSelect ranges do not rise");
      start = end;
    }
    // After the loop start holds the closing number, which must reach the glyph count or the last
    // glyphs would be in no range.
    if (start < glyphs) return fail("its CFF FDSelect leaves glyphs without a font DICT");
    return true;
  }

  Span file_;
  std::map<std::string, Span> tables_;
  // Kept apart from the spans because the place of the CFF table is reported as an offset in the
  // file.
  std::map<std::string, std::size_t> offsets_;
  Span head_, hhea_, glyf_;
  FontFacts facts_;
  std::string fault_;
  std::vector<Span> glyph_bytes_;
  // For each glyph, the points it expands to with its components included.
  std::vector<std::size_t> points_;
  std::vector<double> reach_;  // how far a glyph's outline reaches from the origin, in font units
  std::vector<std::size_t> ends_;
  std::vector<uint8_t> flags_;
  std::vector<uint8_t> state_;  // 0 unseen, 1 being checked, 2 checked
};

}  // namespace

std::optional<FontFacts> FontCheck::check(const uint8_t* data, std::size_t size, std::string* why) {
  // Answered here because Checker goes by the size alone and would read through the pointer.
  if (!data) {
    if (why) *why = "it is empty";
    return std::nullopt;
  }
  return Checker(data, size).run(why);
}

}  // namespace engine::detail
