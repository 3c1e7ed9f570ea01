// Every shipped SVG must draw the way it was drawn by hand: it rasterises through the game's
// loader at the size the engine reads from it, shows something, keeps its shape when drawn
// larger, and uses only what that loader understands (anything else is dropped silently, so a
// file can "work" and still look wrong).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/core/resource_root.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"

using platform::ResourceCache;
using platform::Sprite;

namespace {

namespace fs = std::filesystem;

// Matches the end of the whole name, because path::extension() would give just ".json" for
// "hand0.sprite.json". A file named exactly like the suffix is left out, and the order is whatever
// the directory walk yields.
std::vector<fs::path> FilesEndingWith(const std::string& suffix) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(platform::DefaultResourceRoot())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.size() > suffix.size() && name.ends_with(suffix)) files.push_back(entry.path());
  }
  return files;
}

// Besides naming files in failure messages, this gives the sprite settings test the start of its
// resource path.
std::string Relative(const fs::path& file) { return fs::relative(file, platform::DefaultResourceRoot()).string(); }

std::string Read(const fs::path& file) {
  std::string text;
  ResourceCache::ReadFile(file.string(), text);
  return text;
}

// One start tag with its attributes by name; if a name is repeated, the last value stays.
struct Tag {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Reads the start tags of a hand-written SVG; comments are skipped, text content ignored.
std::vector<Tag> ReadTags(const std::string& svg) {
  // A tag name must begin with a letter, which passes over closing tags, the <?xml ...?> line and
  // <!DOCTYPE>. The match ends at the first '>', so attribute values must not contain one.
  static const std::regex tagRe(R"(<([A-Za-z][\w:-]*)([^>]*)>)");
  // Values must be in double quotes. The backslash before the last quote keeps it apart from the
  // parenthesis, as the two side by side would end the raw string.
  static const std::regex attrRe(R"(([A-Za-z][\w:-]*)\s*=\s*"([^"]*)\")");
  // Comments go first, or a tag inside one would be read as a real element. The lazy [\s\S]*?
  // crosses line breaks and stops at the first -->, so two comments do not swallow the drawing
  // between them.
  std::string text = std::regex_replace(svg, std::regex(R"(<!--[\s\S]*?-->)"), "");
  std::vector<Tag> tags;
  // The iterators point into `text` and the regex, so both must be named objects that outlive the
  // loop; the same goes for `body` below.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tagRe); it != std::sregex_iterator(); ++it) {
    Tag tag{(*it)[1].str(), {}};
    const std::string body = (*it)[2].str();
    for (auto a = std::sregex_iterator(body.begin(), body.end(), attrRe); a != std::sregex_iterator(); ++a) {
      tag.attributes[(*a)[1].str()] = (*a)[2].str();
    }
    tags.push_back(std::move(tag));
  }
  return tags;
}

// The problems that make the loader draw something other than what the file says.
std::vector<std::string> LoaderProblems(const std::string& svg) {
  // Elements that paint nothing themselves, such as defs, stop, title and desc, are listed too,
  // because they do no harm to the picture.
  static const std::set<std::string> drawn{
      "svg",      "g",       "defs",           "path",           "rect", "circle", "ellipse", "line",
      "polyline", "polygon", "linearGradient", "radialGradient", "stop", "title",  "desc"};
  // Used with regex_match, which must cover the whole value: "#FFF" and "#F4A261" pass, while four
  // or eight digits do not.
  static const std::regex hex("#[0-9A-Fa-f]{3}([0-9A-Fa-f]{3})?");
  static const std::regex url(R"(url\(#([\w-]+)\))");
  std::vector<std::string> problems;
  const std::vector<Tag> tags = ReadTags(svg);
  // Stops here because the checks below read the attributes of the first tag as those of the root;
  // the emptiness test must come before front().
  if (tags.empty() || tags.front().name != "svg") return {"the first element is not <svg>"};

  const auto& root = tags.front().attributes;
  if (!root.contains("width") || !root.contains("height") || !root.contains("viewBox")) {
    problems.push_back("<svg> needs width, height and viewBox");
  } else {
    float x = 0, y = 0, vw = 0, vh = 0;
    // strtof takes the leading number and ignores what follows, so "10px" counts as 10. Text
    // without a number gives 0 and is reported as not positive.
    const float w = std::strtof(root.at("width").c_str(), nullptr);
    const float h = std::strtof(root.at("height").c_str(), nullptr);
    // Written as !(w > 0) so that a NaN is refused as well. Both sizes must be positive before the
    // ratio below divides by them.
    if (!(w > 0) || !(h > 0)) {
      problems.push_back("width and height must be positive numbers");
    } else if (std::sscanf(root.at("viewBox").c_str(), "%f %f %f %f", &x, &y, &vw, &vh) != 4 || vw <= 0 || vh <= 0) {
      // The scan expects white space between the numbers, so a viewBox separated by commas lands
      // here, as does one with a zero or negative size.
      problems.push_back("viewBox is not four numbers");
    } else if (std::abs(vw / vh - w / h) > 0.01f * (w / h)) {
      // The tolerance is 1% of the width/height ratio. For 10 x 20 with viewBox "0 0 10 10" the
      // ratios are 0.5 and 1, and their difference of 0.5 is far above 0.005.
      problems.push_back("viewBox and width/height differ in shape, so the loader letterboxes the art");
    }
  }

  // Gradient ids are gathered in a pass of their own, so a shape may refer to a gradient that is
  // defined further down the file.
  std::set<std::string> gradients;
  for (const Tag& tag : tags) {
    if (tag.name.ends_with("Gradient") && tag.attributes.contains("id")) {
      if (!gradients.insert(tag.attributes.at("id")).second)
        problems.push_back("gradient id '" + tag.attributes.at("id") + "' is defined twice");
    }
  }
  for (const Tag& tag : tags) {
    // An element outside the list still has its attributes checked, so one run can report several
    // problems for it.
    if (!drawn.contains(tag.name)) problems.push_back("<" + tag.name + "> is not drawn by the loader");
    for (const auto& [name, value] : tag.attributes) {
      if (name == "class" || name == "style")
        problems.push_back(name + "= on <" + tag.name + "> is ignored; use attributes");
      // Every reference is reported, even one to an id in the same file, such as a gradient that
      // borrows its stops from another.
      if (name == "href" || name == "xlink:href") problems.push_back("<" + tag.name + "> refers to '" + value + "'");
      // The loader's dashing leaves stray strokes across the sprite at most sizes.
      if (name == "stroke-dasharray")
        problems.push_back("stroke-dasharray on <" + tag.name + ">: draw the dashes as separate segments");
      // What follows concerns colours, so other attributes are finished here.
      if (name != "fill" && name != "stroke" && name != "stop-color") continue;
      std::smatch m;
      if (value == "none" || std::regex_match(value, hex)) continue;
      if (std::regex_match(value, m, url)) {
        // A well-formed url(#id) is a valid colour even when its gradient is missing; the
        // `continue` below keeps it from being reported a second time as not hex.
        if (!gradients.contains(m[1].str()))
          problems.push_back(name + " refers to a missing gradient '" + m[1].str() + "'");
        continue;
      }
      // Named colours such as "orange" and forms like rgb(...) end up here.
      problems.push_back(name + "=\"" + value + "\" on <" + tag.name + "> is not a hex colour");
    }
    // In bounding-box units the loader reads a bare number as pixels, not as a fraction.
    const auto units = tag.attributes.find("gradientUnits");
    // SVG uses bounding-box units when gradientUnits is absent, so a missing attribute counts the
    // same as objectBoundingBox.
    const bool boundingBox = units == tag.attributes.end() || units->second != "userSpaceOnUse";
    if (tag.name.ends_with("Gradient") && boundingBox) {
      // Absent coordinates pass, but a plain "0" is reported like any other bare number and has to
      // be written "0%".
      for (const char* coordinate : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
        const auto it = tag.attributes.find(coordinate);
        if (it != tag.attributes.end() && !it->second.ends_with("%")) {
          problems.push_back(std::string("gradient ") + coordinate + "=\"" + it->second +
                             "\" needs a % in bounding-box units");
        }
      }
    }
  }
  return problems;
}

// Surfaces come from SDL's allocator, so they must go back through SDL_FreeSurface and not through
// delete.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Rasterises SVG text as the game does, at `width` x `height`, as RGBA bytes; null on failure.
Surface Raster(const std::string& svg, int width, int height) {
  // The stream reads straight from the string's memory without copying it, so `svg` must stay
  // alive until the stream is closed. The SVG loader does not close it, hence the SDL_RWclose
  // before the result is looked at, which covers failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  Surface drawn(IMG_LoadSizedSVG_RW(rw, width, height));
  SDL_RWclose(rw);
  if (!drawn) return nullptr;
  // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which Alpha() depends on.
  return Surface(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Expects an RGBA32 surface and a pixel inside it. Rows may be padded, so the row step is `pitch`
// and not width * 4: with a pitch of 40, pixel (2, 1) has its alpha at byte 40 + 8 + 3 = 51.
Uint8 Alpha(const SDL_Surface* s, int x, int y) {
  return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

// Share of pixels of `small` whose coverage differs clearly from the matching k x k block of
// `large`; edges differ a little through anti-aliasing, a stray stroke differs a lot.
double CoverageMismatch(const SDL_Surface* small, const SDL_Surface* large, int k) {
  // `large` must be at least k times as wide and high as `small`, or the block reads run past its
  // pixels; `small` must not be empty, because its area is the divisor at the end.
  int mismatched = 0;
  for (int y = 0; y < small->h; ++y) {
    for (int x = 0; x < small->w; ++x) {
      int sum = 0;
      for (int dy = 0; dy < k; ++dy) {
        for (int dx = 0; dx < k; ++dx) sum += Alpha(large, x * k + dx, y * k + dy);
      }
      // Compares the block's average alpha with the small pixel. For k = 2, alphas 255, 255, 255
      // and 0 average 191; against 40 the difference is 151 and counts, against 100 it is 91 and
      // does not.
      if (std::abs(sum / (k * k) - Alpha(small, x, y)) > 128) ++mismatched;
    }
  }
  return static_cast<double>(mismatched) / (small->w * small->h);
}

// SDL_Init(0) starts no subsystem, so rasterising needs neither a window nor a display. It runs
// once for the whole suite.
class SvgAssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
  static void TearDownTestSuite() { SDL_Quit(); }
};

// Works on text alone, so it needs no SDL fixture. Nearly identical little drawings differ in the
// one feature under test, which ties each expected message to its cause.
TEST(SvgLintTest, FlagsWhatTheLoaderWouldDropOrMisread) {
  struct Case {
    const char* svg;
    const char* problem;  // a piece of the expected message, or empty for a clean file
  };
  const Case cases[] = {
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><rect width="5" height="5" fill="#F4A261"/></svg>)svg",
       ""},
      {R"svg(<svg width="10" height="10"><rect width="5" height="5" fill="#F4A261"/></svg>)svg", "viewBox"},
      {R"svg(<svg width="10" height="20" viewBox="0 0 10 10"><rect width="5" height="5"/></svg>)svg", "letterboxes"},
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><text>Hi</text></svg>)svg", "<text> is not drawn"},
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><rect width="5" height="5" fill="orange"/></svg>)svg",
       "not a hex colour"},
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><rect style="fill:#FFFFFF" width="5" height="5"/></svg>)svg",
       "style="},
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><rect width="5" height="5" fill="url(#g)"/></svg>)svg",
       "missing gradient"},
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#FFFFFF"/></linearGradient><rect width="5" height="5" fill="url(#g)"/></svg>)svg",
       "needs a %"},
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" x2="10"><stop offset="0" stop-color="#FFFFFF"/></linearGradient><rect width="5" height="5" fill="url(#g)"/></svg>)svg",
       ""},
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><!-- <text> in a comment is fine --><circle r="2" fill="#FFF"/></svg>)svg",
       ""},
      {R"svg(<svg width="10" height="10" viewBox="0 0 10 10"><circle r="4" fill="none" stroke="#FFF" stroke-dasharray="2 1"/></svg>)svg",
       "separate segments"},
      {R"svg(<svg width="0" height="10" viewBox="0 0 10 10"><circle r="4" fill="#FFF"/></svg>)svg", "positive"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> problems = LoaderProblems(c.svg);
    std::string all;
    // The messages are joined so that the expected piece may come from any of them; further
    // problems in the same drawing do not fail the case.
    for (const std::string& p : problems) all += p + "; ";
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(problems.empty()) << c.svg << "\n  " << all;
    } else {
      EXPECT_NE(all.find(c.problem), std::string::npos) << c.svg << "\n  got: " << all;
    }
  }
}

TEST_F(SvgAssetsTest, EverySvgUsesOnlyWhatTheLoaderDraws) {
  const std::vector<fs::path> files = FilesEndingWith(".svg");
  // Without this, a wrong resource root would leave nothing to loop over and the check would pass
  // without reading a file.
  ASSERT_FALSE(files.empty()) << "no SVG found under " << platform::DefaultResourceRoot();
  for (const fs::path& file : files) {
    // ADD_FAILURE does not stop the test, so a single run lists the problems of every file.
    for (const std::string& problem : LoaderProblems(Read(file))) ADD_FAILURE() << Relative(file) << ": " << problem;
  }
}

TEST_F(SvgAssetsTest, EverySvgRastersAtTheSizeTheEngineReadsAndShowsSomething) {
  for (const fs::path& file : FilesEndingWith(".svg")) {
    const std::string text = Read(file);
    int width = 0, height = 0;
    if (!Sprite::ParseSvgSize(text, width, height)) {
      ADD_FAILURE() << Relative(file) << ": the engine reads no size";
      continue;
    }
    const Surface rgba = Raster(text, width, height);
    if (!rgba) {
      ADD_FAILURE() << Relative(file) << ": the loader cannot read it (" << IMG_GetError() << ")";
      continue;
    }
    EXPECT_EQ(rgba->w, width) << Relative(file);
    EXPECT_EQ(rgba->h, height) << Relative(file);
    // Looks at alpha alone and stops at the first pixel that is not fully transparent; the colour
    // does not matter.
    bool visible = false;
    for (int y = 0; y < rgba->h && !visible; ++y) {
      for (int x = 0; x < rgba->w && !visible; ++x) visible = Alpha(rgba.get(), x, y) != 0;
    }
    EXPECT_TRUE(visible) << Relative(file) << ": draws nothing at all";
  }
}

TEST_F(SvgAssetsTest, EverySvgKeepsItsShapeWhenDrawnLarger) {
  // Sprites are rasterised at whatever size they are drawn, so a file must look the same at
  // two and three times its size; the loader's faults (stray strokes) show up as a mismatch.
  constexpr int kLargestArea = 1600 * 3600;
  for (const fs::path& file : FilesEndingWith(".svg")) {
    const std::string text = Read(file);
    int width = 0, height = 0;
    if (!Sprite::ParseSvgSize(text, width, height)) continue;  // reported by the test above
    const Surface base = Raster(text, width, height);
    if (!base) continue;
    for (int k = 2; k <= 3; ++k) {
      // An 800 x 1800 picture doubled is exactly 1600 x 3600 and is still compared; tripled it
      // would be 2400 x 5400, over the limit, and is skipped.
      if (width * k * height * k > kLargestArea) continue;  // room backgrounds: twice only
      const Surface large = Raster(text, width * k, height * k);
      ASSERT_TRUE(large) << Relative(file) << " at " << k << "x";
      const double mismatch = CoverageMismatch(base.get(), large.get(), k);
      // Fewer than one pixel in a thousand may differ: for a 200 x 200 sprite 39 mismatches pass
      // and 40 fail.
      EXPECT_LT(mismatch, 0.001) << Relative(file) << ": drawn at " << k << "x, " << mismatch * 100
                                 << "% of the picture changes shape";
    }
  }
}

TEST_F(SvgAssetsTest, SpriteSettingsBelongToASpriteAndFitIt) {
  ResourceCache cache(platform::DefaultResourceRoot());
  for (const fs::path& meta : FilesEndingWith(".sprite.json")) {
    std::string path = Relative(meta);
    // Resources are loaded by path without extension, so "SpriteHand/hand0.sprite.json" becomes
    // "SpriteHand/hand0".
    path.resize(path.size() - std::string(".sprite.json").size());
    std::string error;
    const std::shared_ptr<Sprite> sprite = cache.Load<Sprite>(path, &error);
    if (!sprite) {
      ADD_FAILURE() << path << ": settings without a loadable sprite " << error;
      continue;
    }
    // The pivot is a fraction of the sprite's size, so both edges, 0 and 1, are allowed.
    EXPECT_TRUE(sprite->pivot.x >= 0 && sprite->pivot.x <= 1 && sprite->pivot.y >= 0 && sprite->pivot.y <= 1)
        << path << ": pivot outside the sprite";
    // Borders are stored as x left, y bottom, z right, w top. The comparison is strict because
    // some middle must remain between opposite borders.
    EXPECT_LT(sprite->border.x + sprite->border.z, sprite->width) << path << ": left and right borders overlap";
    EXPECT_LT(sprite->border.y + sprite->border.w, sprite->height) << path << ": bottom and top borders overlap";
  }
}

TEST_F(SvgAssetsTest, HandSkinsAreTwentyInterchangeablePictures) {
  // The shop swaps any skin onto the same hand, so every one must share the frame and the wrist pivot.
  ResourceCache cache(platform::DefaultResourceRoot());
  // hand0 is the reference for the others, so its own pivot is checked first and the loop starts
  // at 1.
  const std::shared_ptr<Sprite> first = cache.Load<Sprite>("SpriteHand/hand0");
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(first->pivot.y, 0.0f) << "the wrist sits on the bottom edge";
  for (int i = 1; i < 20; ++i) {
    const std::string path = "SpriteHand/hand" + std::to_string(i);
    const std::shared_ptr<Sprite> skin = cache.Load<Sprite>(path);
    // Stops the test on a missing skin, because the lines below dereference it.
    ASSERT_TRUE(skin) << path;
    EXPECT_EQ(skin->width, first->width) << path;
    EXPECT_EQ(skin->height, first->height) << path;
    EXPECT_EQ(skin->pivot, first->pivot) << path;
  }
}

}  // namespace
