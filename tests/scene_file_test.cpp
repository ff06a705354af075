// Scene files: what is read back, what is refused and why, and that a failed save keeps the old
// file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scene_file.h"
#include "special_files.h"

namespace {

// The scene file as the README shows it: the panel's start-up texts, with the top as typed.
const char* const kExample = R"({
  "spherebox": 1,
  "box": { "A": ["0", "0", "-2.5"], "B": ["5", "0", "-2.5"], "C": ["5", "5", "-2.5"],
           "D": ["0", "5", "-2.5"], "A'": ["0", "0", "2.5"], "B'": ["5", "0", "2.5"],
           "C'": ["5", "5", "2.5"], "D'": ["0", "5", "2.5"] },
  "horizontal_angle": "20", "vertical_angle": "30", "center_distance": "9",
  "window": { "left": "-4", "right": "7", "bottom": "-7", "top": "4" }
})";

// Builds in code the scene that kExample spells in JSON, so the two must be changed together.
// Projection, smooth, guides, labels, colours, current box and grids stay as Scene constructs
// them, which makes a comparison with this scene also a check of the defaults the reader fills in.
// No box is added here before the vertices are written, so a new Scene must already hold one.
Scene StartUpScene() {
    Scene scene;
    // The base square in the order A, B, C, D, used a second time for A' to D' through v % 4.
    // Vertex 6, for example, is C': base[2] gives 5 and 5, and as 6 is not below 4 its z is 2.5.
    const char* const base[4][2] = {{"0", "0"}, {"5", "0"}, {"5", "5"}, {"0", "5"}};
    for (int v = 0; v < 8; ++v) {
        scene.vertices()[v][0] = QString::fromLatin1(base[v % 4][0]);
        scene.vertices()[v][1] = QString::fromLatin1(base[v % 4][1]);
        scene.vertices()[v][2] = v < 4 ? QStringLiteral("-2.5") : QStringLiteral("2.5");
    }
    scene.horizontalAngle = QStringLiteral("20");
    scene.verticalAngle = QStringLiteral("30");
    scene.centerDistance = QStringLiteral("9");
    scene.left = QStringLiteral("-4");
    scene.right = QStringLiteral("7");
    scene.bottom = QStringLiteral("-7");
    scene.top = QStringLiteral("4");
    return scene;
}

// The example with one part changed. QByteArray::replace changes every place where the text
// occurs, so a caller must pass enough of it to be unique: "box" with both its quotes does not
// match inside "spherebox", and "window" with its brace matches the one object.
QByteArray Replaced(const char* from, const char* to) {
    QByteArray text(kExample);
    // If the example is edited and no longer holds this text, the replacement does nothing and the
    // test would run on the plain example; this reports it. Further replace calls chained onto the
    // result have no such check.
    EXPECT_TRUE(text.contains(from)) << from;
    return text.replace(from, to);
}

// The contents are refused, and the message holds `message`.
void ExpectRefused(const char* name, const QByteArray& contents, const char* message) {
    // Puts the case's name into the failure messages below, since the tables run through this one
    // function and share its lines.
    SCOPED_TRACE(name);
    const SceneReading reading = ParseScene(contents);
    // A refusal must give no scene at all, not a partly filled one beside the error.
    EXPECT_FALSE(reading.scene);
    // Only a part of the message is asked for, so a case can quote just the words that tell it
    // from the others, and a list of allowed names may go on after the last one quoted.
    EXPECT_TRUE(reading.error.contains(QString::fromUtf8(message))) << reading.error.toStdString();
}

TEST(SceneFile, TheExampleReadsAsTheStartUpTexts) {
    const SceneReading reading = ParseScene(kExample);
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    // The example names no projection, switches, colours or grids, so equality also holds the
    // reader to the defaults for these.
    EXPECT_EQ(*reading.scene, StartUpScene());
}

// Texts come back as they were typed, blanks and odd spellings included.
TEST(SceneFile, WrittenScenesReadBackUnchanged) {
    Scene scene = StartUpScene();
    // Vertex 6, coordinate 1 is the y of C'. A reader that trimmed the text or wrote the number
    // anew would turn it into 5 and fail the comparison.
    scene.vertices()[6][1] = QStringLiteral("  5.000 ");
    scene.vertices()[0][2] = QStringLiteral("-2.5e0");
    scene.horizontalAngle = QStringLiteral("1e400"); // the field keeps it; Start reports it
    scene.centerDistance = QStringLiteral("+.5");
    scene.top = QStringLiteral(" 1.3E+0036");
    // A number of 30000 digits is far beyond what a double can hold, yet it must come back digit
    // for digit: the text is what a scene keeps, not its value.
    scene.verticalAngle = QString(30000, QLatin1Char('1'));
    // Writer and reader are joined in memory here, without a file, so a failure lies in one of
    // these two functions.
    const SceneReading reading = ParseScene(SceneJson(scene));
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(*reading.scene, scene);
}

TEST(SceneFile, NumbersBecomeTheirShortestTextsAndAMissingTopIsDerived) {
    // These replacements put bare JSON numbers where the example has quoted texts. A scene stores
    // texts, so the reader has to choose a spelling for them.
    QByteArray text = Replaced(R"("horizontal_angle": "20")", R"("horizontal_angle": 37.5)");
    text.replace(R"("B": ["5", "0", "-2.5"])", R"("B": [5, 1e-7, -2.5])");
    // The comma goes with the key; left behind, it would stand before the closing brace and the
    // contents would no longer be JSON.
    text.replace(R"(, "top": "4")", "");
    text.replace(R"("right": "7")", R"("right": 0.1)");
    const SceneReading reading = ParseScene(text);
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(reading.scene->horizontalAngle, QStringLiteral("37.5"));
    EXPECT_EQ(reading.scene->vertices()[1][0], QStringLiteral("5"));
    // The exponent has two digits, so the text differs from the 1e-7 written in the file though
    // the value is the same.
    EXPECT_EQ(reading.scene->vertices()[1][1], QStringLiteral("1e-07"));
    EXPECT_EQ(reading.scene->right, QStringLiteral("0.1"));
    // -7 + (0.1 - -4), with the panel's two decimals.
    EXPECT_EQ(reading.scene->top, QStringLiteral("-2.90"));
}

TEST(SceneFile, ChoicesAreReadWithTheirDefaults) {
    Scene scene = StartUpScene();
    for (const TProjection projection : kProjections)
        for (const bool flag : {false, true})
            for (const bool labels : {false, true}) {
                scene.projection = projection;
                scene.smooth = flag;
                // Guides are always the opposite of smooth, so a writer or reader that mixed up
                // the two keys would be noticed in both turns. Labels vary on their own, which
                // gives four combinations for each projection.
                scene.guides = !flag;
                scene.labels = labels;
                const QByteArray json = SceneJson(scene);
                // The round trip alone would also pass if the key were left out whenever it is
                // false; this asks for it to be written in both cases.
                EXPECT_TRUE(json.contains(labels ? "\"labels\": true" : "\"labels\": false"));
                const SceneReading reading = ParseScene(json);
                ASSERT_TRUE(reading.scene) << reading.error.toStdString();
                EXPECT_EQ(*reading.scene, scene);
            }
    // Only the projection is given here, and the three switches must come out false rather than be
    // reported as missing.
    const SceneReading some = ParseScene(
        Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "projection": "rectilinear",)"));
    ASSERT_TRUE(some.scene);
    EXPECT_EQ(some.scene->projection, TProjection::Rectilinear);
    EXPECT_FALSE(some.scene->smooth);
    EXPECT_FALSE(some.scene->guides);
    EXPECT_FALSE(some.scene->labels);
    // Labels alone are switched on, to show that the key does not touch the guides.
    const SceneReading labelled =
        ParseScene(Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "labels": true,)"));
    ASSERT_TRUE(labelled.scene) << labelled.error.toStdString();
    EXPECT_TRUE(labelled.scene->labels);
    EXPECT_FALSE(labelled.scene->guides);
}

// The dial's k and Panini's d come back to the bit, and are written only where they say
// something: a scene that never used them reads as before they existed.
TEST(SceneFile, LensAndPaniniNumbersReadBackAndAreWrittenOnlyWhereTheyCount) {
    const struct {
        TProjection projection;
        double lensK;
        double paniniD;
        bool writesLens;
        bool writesPanini;
    } cases[] = {
        {TProjection::Orthographic, 0, 1, false, false},
        {TProjection::Lens, 0, 1, true, false},
        {TProjection::Lens, 0.35000000000000003, 1, true, false},
        {TProjection::Lens, -1, 1, true, false},
        {TProjection::Panini, 0, 1, false, true},
        {TProjection::Panini, 0, 0, false, true},
        {TProjection::Panini, 0, 1e300, false, true},
        // Kept while another projection is chosen, so that coming back finds them.
        {TProjection::Rectilinear, 1.0 / 3, 2.5, true, true},
        {TProjection::Stereographic, -0.05, 1, true, false},
        // -0 is no +0, with its projection or another.
        {TProjection::Lens, -0.0, 1, true, false},
        {TProjection::Orthographic, -0.0, 1, true, false},
        {TProjection::Panini, 0, -0.0, false, true},
        {TProjection::Equisolid, 0, -0.0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ProjectionName(c.projection) + std::string(" ") + std::to_string(c.lensK) +
                     " " + std::to_string(c.paniniD));
        Scene scene = StartUpScene();
        scene.projection = c.projection;
        scene.lensK = c.lensK;
        scene.paniniD = c.paniniD;
        const QByteArray json = SceneJson(scene);
        EXPECT_EQ(json.contains("\"lens\""), c.writesLens) << json.toStdString();
        EXPECT_EQ(json.contains("\"panini_d\""), c.writesPanini) << json.toStdString();
        const SceneReading reading = ParseScene(json);
        ASSERT_TRUE(reading.scene) << reading.error.toStdString();
        EXPECT_EQ(*reading.scene, scene);
        EXPECT_EQ(reading.scene->lensK, c.lensK);
        EXPECT_EQ(reading.scene->paniniD, c.paniniD);
        EXPECT_EQ(std::signbit(reading.scene->lensK), std::signbit(c.lensK));
        EXPECT_EQ(std::signbit(reading.scene->paniniD), std::signbit(c.paniniD));
    }
    const SceneReading given = ParseScene(
        Replaced(R"("spherebox": 1,)",
                 R"("spherebox": 1, "projection": "lens", "lens": -0.5, "panini_d": 0,)"));
    ASSERT_TRUE(given.scene) << given.error.toStdString();
    EXPECT_EQ(given.scene->projection, TProjection::Lens);
    EXPECT_EQ(given.scene->lensK, -0.5);
    EXPECT_EQ(given.scene->paniniD, 0);
    // -0, which no JSON number holds, comes as a text.
    const SceneReading zeros = ParseScene(
        Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "lens": "-0", "panini_d": "-0",)"));
    ASSERT_TRUE(zeros.scene) << zeros.error.toStdString();
    EXPECT_TRUE(zeros.scene->lensK == 0 && std::signbit(zeros.scene->lensK));
    EXPECT_TRUE(zeros.scene->paniniD == 0 && std::signbit(zeros.scene->paniniD));
    const SceneReading left = ParseScene(kExample);
    ASSERT_TRUE(left.scene);
    EXPECT_EQ(left.scene->lensK, 0);
    EXPECT_EQ(left.scene->paniniD, 1);
}

// The unknown value is an object with a list inside, so it has to be passed over as a whole. This
// lets a file carry keys that this reader does not know.
TEST(SceneFile, UnknownKeysAreIgnored) {
    const SceneReading reading =
        ParseScene(Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "later": {"x": [1]},)"));
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(*reading.scene, StartUpScene());
}

// Each row spoils the example in one way and names words of the message it must bring. Positions
// in a list are counted from 1 in these messages: a null as second coordinate of D is reported as
// [2], and a bad third coordinate of B' as [3].
TEST(SceneFile, BadContentsAreRefusedWithTheFirstThingWrong) {
    const struct {
        const char* name;
        QByteArray contents;
        // The two rows without a top fail in different ways. With left as -1e6000 the edge itself
        // reads as infinite, and so does the top. With 1e308 and -1e308 both edges are finite, but
        // their difference of 2e308 is beyond a double's largest value of about 1.8e308, which is
        // reported as an overflow.
        const char* message;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"only blanks", " \t\r\n\n  ", "the file is empty: it holds nothing but blanks"},
        {"not JSON", "spherebox 1", "not JSON: line 1, column 2: illegal value"},
        {"truncated", QByteArray(kExample).left(200), "not JSON: line 5, column 9"},
        {"binary garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not JSON"},
        {"a list", "[1, 2]", "not a Spherebox scene"},
        {"no version", Replaced(R"("spherebox": 1,)", ""), "\"spherebox\" is missing"},
        {"version as text", Replaced(R"("spherebox": 1)", R"("spherebox": "1")"),
         "\"spherebox\" must be the format version"},
        {"version 0", Replaced(R"("spherebox": 1)", R"("spherebox": 0)"),
         "\"spherebox\" must be the format version"},
        {"future version", Replaced(R"("spherebox": 1)", R"("spherebox": 3)"),
         "format version 3 and needs a newer Spherebox"},
        // Found by fuzzing: a version beyond any integer type was converted to one.
        {"huge version", Replaced(R"("spherebox": 1)", R"("spherebox": 1e79)"),
         "format version 1e+79 and needs a newer Spherebox"},
        {"no box", Replaced(R"("box")", R"("boxes")"), "\"box\" is missing"},
        {"box as a list", Replaced(R"("box": {)", R"("box": [{)").replace("] },", "] }],"),
         "\"box\" must be an object"},
        {"missing vertex", Replaced(R"("C'")", R"("E")"), "\"box\".\"C'\" is missing"},
        {"two coordinates", Replaced(R"(["5", "5", "-2.5"])", R"(["5", "5"])"),
         "\"box\".\"C\" must be a list of three coordinates"},
        {"null coordinate", Replaced(R"(["0", "5", "-2.5"])", R"(["0", null, "-2.5"])"),
         "\"box\".\"D\"[2] must be a number or a text, not null"},
        {"refused coordinate", Replaced(R"(["5", "0", "2.5"])", R"(["5", "0", "2,5"])"),
         "\"box\".\"B'\"[3]: \"2,5\" is not a number"},
        {"angle as true", Replaced(R"("20")", "true"),
         "\"horizontal_angle\" must be a number or a text, not true or false"},
        {"missing distance", Replaced(R"("center_distance": "9",)", ""),
         "\"center_distance\" is missing"},
        {"empty angle", Replaced(R"("30")", R"("")"), "\"vertical_angle\": \"\" is not a number"},
        {"window as text", Replaced(R"("window": {)", R"("window": "x", "w": {)"),
         "\"window\" must be an object"},
        {"refused edge", Replaced(R"("bottom": "-7")", R"("bottom": "-7 m")"),
         "\"window\".\"bottom\": \"-7 m\" is not a number"},
        {"refused top", Replaced(R"("top": "4")", R"("top": "four")"),
         "\"window\".\"top\": \"four\" is not a number"},
        {"unknown projection",
         Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "projection": "Fisheye",)"),
         "\"projection\": \"Fisheye\" is not one of orthographic, equisolid, equidistant, "
         "stereographic, rectilinear"},
        {"projection as a number",
         Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "projection": 2,)"),
         "\"projection\" must be a text, one of orthographic"},
        {"smooth as text", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "smooth": "yes",)"),
         "\"smooth\" must be true or false"},
        {"guides as a number", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "guides": 1,)"),
         "\"guides\" must be true or false"},
        {"labels as text", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "labels": "on",)"),
         "\"labels\" must be true or false"},
        {"labels as null", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "labels": null,)"),
         "\"labels\" must be true or false"},
        {"lens as text", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "lens": "0.5",)"),
         "\"lens\" must be a number from -1 to 1"},
        {"lens as null", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "lens": null,)"),
         "\"lens\" must be a number from -1 to 1"},
        {"lens above 1", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "lens": 1.05,)"),
         "\"lens\": 1.05 is not from -1 to 1"},
        {"lens below -1", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "lens": -2,)"),
         "\"lens\": -2 is not from -1 to 1"},
        {"lens as true", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "lens": true,)"),
         "\"lens\" must be a number from -1 to 1"},
        {"panini d negative",
         Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "panini_d": -0.5,)"),
         "\"panini_d\": -0.5 is not from 0 up, and finite"},
        {"panini d as a list",
         Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "panini_d": [1],)"),
         "\"panini_d\" must be a number from 0 up, and finite"},
        {"panini d as text", Replaced(R"("spherebox": 1,)", R"("spherebox": 1, "panini_d": "2",)"),
         "\"panini_d\" must be a number from 0 up, and finite"},
        // Found by fuzzing: an infinite edge derived the top "+Inf", which the scene saved
        // could not read back.
        {"top derived infinite",
         Replaced(R"(, "top": "4")", "").replace(R"("left": "-4")", R"("left": "-1e6000")"),
         "has no \"top\", and the top edge cannot be derived from the other edges: it comes out "
         "as +Inf"},
        {"top beyond range",
         Replaced(R"(, "top": "4")", "")
             .replace(R"("right": "7")", R"("right": "1e308")")
             .replace(R"("left": "-4")", R"("left": "-1e308")"),
         "has no \"top\", and the top edge cannot be derived from the other edges: Floating "
         "point overflow."},
    };
    // ExpectRefused uses only EXPECT checks, so a failing row does not keep the later ones from
    // running.
    for (const auto& c : cases)
        ExpectRefused(c.name, c.contents, c.message);
}

// The start-up scene as every earlier version of the program wrote it, to the byte: a scene of
// one red box and no grids is still written so, for older readers.
TEST(SceneFile, OneRedBoxAndNoGridsAreWrittenAsVersionOneToTheByte) {
    // The layout is that of Qt's indented JSON: four blanks a level, keys in sorted order whatever
    // order they were set in, and a line break at the end. A new key written for this plain scene
    // would break the test; that is why the lens and Panini numbers do not appear here.
    const QByteArray expected = R"({
    "box": {
        "A": [
            "0",
            "0",
            "-2.5"
        ],
        "A'": [
            "0",
            "0",
            "2.5"
        ],
        "B": [
            "5",
            "0",
            "-2.5"
        ],
        "B'": [
            "5",
            "0",
            "2.5"
        ],
        "C": [
            "5",
            "5",
            "-2.5"
        ],
        "C'": [
            "5",
            "5",
            "2.5"
        ],
        "D": [
            "0",
            "5",
            "-2.5"
        ],
        "D'": [
            "0",
            "5",
            "2.5"
        ]
    },
    "center_distance": "9",
    "guides": false,
    "horizontal_angle": "20",
    "labels": false,
    "projection": "orthographic",
    "smooth": false,
    "spherebox": 1,
    "vertical_angle": "30",
    "window": {
        "bottom": "-7",
        "left": "-4",
        "right": "7",
        "top": "4"
    }
}
)";
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(SceneJson(StartUpScene()).toStdString(), expected.toStdString());
    // The same scene given as version 2 is the same scene, and is written as version 1.
    QByteArray two = Replaced(R"("spherebox": 1)", R"("spherebox": 2)");
    // The opening of the single box becomes a list holding one box, with the colour put before its
    // vertices. The key "boxes" replaces "box", as version 2 has no single box.
    two.replace(R"("box": {)", R"("current": 0, "grids": [], "boxes": [{"color": "#ff0000", )");
    // Closes the list opened above. Only D' is followed by the closing brace of the box, so this
    // text occurs once; the quote before 2.5 keeps -2.5 from matching.
    two.replace(R"("2.5"] },)", R"("2.5"] }],)");
    const SceneReading reading = ParseScene(two);
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(*reading.scene, StartUpScene());
    // The version is chosen from what the scene holds, not from what the file said: read as
    // version 2, it goes out as version 1.
    EXPECT_EQ(SceneJson(*reading.scene), expected);
}

// The start-up box moved along x by `dx`, in the colour given.
SceneBox MovedBox(int dx, QColor color) {
    // Starts from a copy of the start-up vertices, so the other coordinates keep their texts and
    // only the x texts are written anew.
    SceneBox box{StartUpScene().vertices(), color};
    // The x texts are the whole numbers 0 and 5, which toInt can read; with dx = 5 they become 5
    // and 10. For a text such as 2.5 it would give 0, so this way does not serve for z.
    for (auto& vertex : box.vertices)
        vertex[0] = QString::number(vertex[0].toInt() + dx);
    return box;
}

// Boxes, colours, the current box and grids come back as they were; anything beyond one red box
// and no grids is version 2.
TEST(SceneFile, ScenesOfManyBoxesAndGridsReadBackUnchanged) {
    // One box and no grids, as in version 1, but not red: the colour alone is enough to require
    // version 2.
    Scene blue = StartUpScene();
    blue.boxes[0].color = QColor(0, 0, 255);
    Scene two = StartUpScene();
    two.boxes.push_back(MovedBox(5, QColor(0x12, 0xab, 0xef)));
    // Set to the second box so that the index is seen to come back; 0 would also be the result of
    // a lost key.
    two.current = 1;
    two.vertices()[3][1] = QStringLiteral(" 1e-3 ");
    Scene grids = StartUpScene();
    // The three grids use each plane once, with counts of 20, 1 and 1000, the last two being the
    // lowest and highest allowed. Their texts are odd but accepted spellings, among them 1e400,
    // which must be kept as typed though no double holds it.
    grids.grids.push_back(
        {TGridPlane::XY, QStringLiteral("-2.5"), QStringLiteral("1"), 20, QColor(192, 192, 192)});
    grids.grids.push_back(
        {TGridPlane::YZ, QStringLiteral(" -0 "), QStringLiteral("0.25"), 1, QColor(1, 2, 3)});
    grids.grids.push_back(
        {TGridPlane::XZ, QStringLiteral("1e400"), QStringLiteral("1e9"), 1000, QColor(0, 0, 0)});
    // Grids and boxes together: the copy keeps the three grids and grows to 50 boxes, with the
    // last one, index 49, as the current. The colours differ from box to box, so a changed order
    // would show.
    Scene many = grids;
    for (int b = 1; b < 50; ++b)
        many.boxes.push_back(MovedBox(6 * b, QColor(b, 255 - b, 2 * b)));
    many.current = 49;
    for (const Scene* scene : {&blue, &two, &grids, &many}) {
        const QByteArray json = SceneJson(*scene);
        EXPECT_TRUE(json.contains(R"("spherebox": 2)"));
        // With both quotes the search matches neither "boxes" nor "spherebox", so it fails only if
        // the old single key is written as well.
        EXPECT_FALSE(json.contains(R"("box")"));
        const SceneReading reading = ParseScene(json);
        ASSERT_TRUE(reading.scene) << reading.error.toStdString();
        EXPECT_EQ(*reading.scene, *scene);
    }
    // Colours are written in small letters with two digits for each part: 0x12, 0xab and 0xef give
    // #12abef.
    EXPECT_TRUE(SceneJson(two).contains(R"("color": "#12abef")"));
    EXPECT_TRUE(SceneJson(grids).contains(R"("plane": "yz")"));

    // Left out: the current box is the first, a box is red and a grid light grey; colours may
    // be written in capitals.
    const SceneReading brief =
        ParseScene(Replaced(R"("spherebox": 1)", R"("spherebox": 2)")
                       .replace(R"("box": {)", R"("grids": [{"plane": "xz", "at": 1, "spacing": "2",
                     "count": 3}], "boxes": [{"color": "#00FF7f", )")
                       .replace(R"("2.5"] },)", R"("2.5"] }, {"A": [1, 1, 1], "B": [1, 1, 1],
                     "C": [1, 1, 1], "D": [1, 1, 1], "A'": [1, 1, 1], "B'": [1, 1, 1],
                     "C'": [1, 1, 1], "D'": [1, 1, 1]}],)"));
    ASSERT_TRUE(brief.scene) << brief.error.toStdString();
    // No "current" was given although there are two boxes; the first is then taken.
    EXPECT_EQ(brief.scene->current, 0);
    ASSERT_EQ(brief.scene->boxes.size(), 2u);
    // Capital and small digits are mixed in the file, and 7f is 127.
    EXPECT_EQ(brief.scene->boxes[0].color, QColor(0, 255, 127));
    EXPECT_EQ(brief.scene->boxes[1].color, QColor(255, 0, 0));
    // Vertex 7 is D', the last one read, and its z was given as a bare number, so it arrives as a
    // text.
    EXPECT_EQ(brief.scene->boxes[1].vertices[7][2], QStringLiteral("1"));
    ASSERT_EQ(brief.scene->grids.size(), 1u);
    // The place was given as a number and the spacing as a text; both end as texts. The missing
    // colour becomes the light grey 192, 192, 192.
    EXPECT_EQ(brief.scene->grids[0], (SceneGrid{TGridPlane::XZ, QStringLiteral("1"),
                                                QStringLiteral("2"), 3, QColor(192, 192, 192)}));
}

// The most boxes a scene holds, written out, fit in a file that is read back.
TEST(SceneFile, TheMostBoxesFitInAFile) {
    // Guards two limits against each other: if the allowed number of boxes grows, or a box takes
    // more bytes, the file limit must still leave room, or a scene could be saved that cannot be
    // opened again.
    Scene scene = StartUpScene();
    // The shift makes the x texts long, -12345 and -12340 instead of 0 and 5, so that the boxes
    // take more room in the file than the start-up one would.
    scene.boxes.assign(kMaxSceneBoxes, MovedBox(-12345, QColor(10, 20, 30)));
    // The highest index allowed, since boxes are counted from 0 here.
    scene.current = kMaxSceneBoxes - 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("most.spherebox"));
    // WriteSceneFile returns an optional message, so an empty result means that the file was
    // saved.
    ASSERT_FALSE(WriteSceneFile(path, scene));
    const SceneReading reading = ReadSceneFile(path);
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(*reading.scene, scene);
}

// What the program writes, it reads: a scene that written out is as large as a file may be is
// saved and opened again, and one a byte larger is refused before anything is written.
TEST(SceneFile, ASceneTooLargeToOpenAgainIsNotWritten) {
    Scene scene = StartUpScene();
    scene.boxes.assign(50, scene.boxes[0]);
    qint64 missing = kMaxSceneFileBytes - SceneJson(scene).size();
    // Longer texts of the same number, up to what a field holds.
    for (std::size_t b = 0; b < scene.boxes.size(); ++b)
        for (auto& vertex : scene.boxes.Edit(b).vertices)
            for (QString& text : vertex) {
                const qint64 longer = std::min<qint64>(missing, 32767 - text.size());
                text = QString(text.size() + longer, QLatin1Char('0'));
                missing -= longer;
            }
    ASSERT_EQ(missing, 0);
    ASSERT_EQ(SceneJson(scene).size(), kMaxSceneFileBytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.spherebox"));
    ASSERT_FALSE(WriteSceneFile(path, scene));
    const SceneReading reading = ReadSceneFile(path);
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(*reading.scene, scene);

    Scene larger = scene;
    larger.horizontalAngle += QLatin1Char('0');
    const QString fresh = dir.filePath(QStringLiteral("larger.spherebox"));
    for (const QString& target : {path, fresh}) {
        const std::optional<QString> error = WriteSceneFile(target, larger);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->toStdString(),
                  "the scene takes 33554433 bytes written out, more than a scene file can be "
                  "(33554432 bytes at the most), and would not open again; nothing was written");
    }
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(*ReadSceneFile(path).scene, scene);
}

// Opening a FIFO waits for a writer, and a device may never end: neither is opened at all.
TEST(SceneFile, AFifoOrADeviceIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.spherebox"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.spherebox"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    FifoWatch watch(fifo);
    EXPECT_EQ(ReadSceneFile(fifo).error.toStdString(),
              "cannot be read: it is a FIFO, not an ordinary file");
    EXPECT_EQ(ReadSceneFile(zero).error.toStdString(),
              "cannot be read: it leads to /dev/zero, a character device, not an ordinary file");
    EXPECT_FALSE(watch.Stop()) << "the FIFO was opened";
}

// A version 2 scene of two boxes and a grid, each part replaced in turn below.
QByteArray TwoBoxes(const char* from = nullptr, const char* to = nullptr) {
    // Called without arguments, this gives the scene unchanged. Both boxes have their own x values
    // and colours, so a replacement can aim at one of them: "#0000ff" occurs only in the second.
    QByteArray text = R"({"spherebox": 2, "current": 1,
  "boxes": [{"A": ["0", "0", "-2.5"], "B": ["5", "0", "-2.5"], "C": ["5", "5", "-2.5"],
             "D": ["0", "5", "-2.5"], "A'": ["0", "0", "2.5"], "B'": ["5", "0", "2.5"],
             "C'": ["5", "5", "2.5"], "D'": ["0", "5", "2.5"], "color": "#ff0000"},
            {"A": ["6", "0", "-2.5"], "B": ["9", "0", "-2.5"], "C": ["9", "5", "-2.5"],
             "D": ["6", "5", "-2.5"], "A'": ["6", "0", "2.5"], "B'": ["9", "0", "2.5"],
             "C'": ["9", "5", "2.5"], "D'": ["6", "5", "2.5"], "color": "#0000ff"}],
  "grids": [{"plane": "xy", "at": "-2.5", "spacing": "1", "count": 20, "color": "#c0c0c0"}],
  "horizontal_angle": "20", "vertical_angle": "30", "center_distance": "9",
  "window": {"left": "-4", "right": "7", "bottom": "-7", "top": "4"}})";
    if (from) {
        // As in Replaced, a text that is not found is reported, since the case would otherwise
        // test the valid scene.
        EXPECT_TRUE(text.contains(from)) << from;
        text.replace(from, to);
    }
    return text;
}

TEST(SceneFile, BadVersionTwoScenesAreRefusedNamingKeyAndPlace) {
    // The unchanged scene must be accepted first; if it were refused itself, the cases below could
    // fail for a reason that has nothing to do with their change.
    ASSERT_TRUE(ParseScene(TwoBoxes()).scene) << ParseScene(TwoBoxes()).error.toStdString();
    QByteArray tooMany = TwoBoxes();
    QByteArray box = R"({"A": [0, 0, 0], "B": [0, 0, 0], "C": [0, 0, 0], "D": [0, 0, 0],
        "A'": [0, 0, 0], "B'": [0, 0, 0], "C'": [0, 0, 0], "D'": [0, 0, 0]})";
    QByteArray boxes = box;
    // One box stands in the string already and the loop adds kMaxSceneBoxes more, which makes
    // 10001. Put in front of the two boxes of the scene, they give the 10003 that the message must
    // name.
    for (int b = 1; b <= kMaxSceneBoxes; ++b)
        boxes += ", " + box;
    tooMany.replace(R"("boxes": [{)", "\"boxes\": [" + boxes + ", {");
    QByteArray grids;
    // Running from 0 up to and including the limit gives 101 grids, each with a comma after it so
    // that they can stand before the scene's own; the message then counts 102.
    for (int g = 0; g <= kMaxSceneGrids; ++g)
        grids += R"({"plane": "xy", "at": 0, "spacing": 1, "count": 2}, )";
    // Boxes and grids are counted from 1 in the messages, so "boxes"[2] is the second box, while
    // the value of "current" counts from 0: with two boxes, 2 is already refused and 1 is the
    // highest.
    const struct {
        const char* name;
        // Where "boxes" itself must be of another kind, the real list is first renamed to "old",
        // an unknown key, and the new value takes the place of "current". Otherwise the key would
        // stand in the file twice.
        QByteArray contents;
        // The colours with a sign or a blank have the right length of seven characters, so a check
        // of the length alone would pass them; every place after the # must be a hex digit. A
        // spacing given as the number -2 is quoted in its message, because it has become a text by
        // then.
        const char* message;
    } cases[] = {
        {"no boxes", TwoBoxes(R"("boxes")", R"("bxes")"), "\"boxes\" is missing"},
        {"a box alone", TwoBoxes(R"("boxes": [)", R"("boxes": {"b": [)"), "not JSON"},
        {"boxes as an object",
         TwoBoxes(R"("boxes": [{"A")", R"("old": [{"A")")
             .replace(R"("current": 1,)", R"("boxes": {},)"),
         "\"boxes\" must be a list of 1 to 10000 boxes"},
        {"empty list of boxes",
         TwoBoxes(R"("boxes": [{"A")", R"("old": [{"A")")
             .replace(R"("current": 1,)", R"("boxes": [],)"),
         "\"boxes\" holds 0 boxes, and must be a list of 1 to 10000 boxes"},
        {"too many boxes", tooMany,
         "\"boxes\" holds 10003 boxes, and must be a list of 1 to 10000 boxes"},
        {"a box as a list", TwoBoxes(R"("boxes": [{"A")", R"("boxes": [[1], {"A")"),
         "\"boxes\"[1] must be an object"},
        {"refused coordinate", TwoBoxes(R"("B'": ["9", "0", "2.5"])", R"("B'": ["9", "x", "2.5"])"),
         "\"boxes\"[2].\"B'\"[2]: \"x\" is not a number"},
        {"missing vertex", TwoBoxes(R"("D'": ["6", "5", "2.5"])", R"("E": ["6", "5", "2.5"])"),
         "\"boxes\"[2].\"D'\" is missing"},
        {"two coordinates", TwoBoxes(R"("C": ["5", "5", "-2.5"])", R"("C": ["5", "5"])"),
         "\"boxes\"[1].\"C\" must be a list of three coordinates"},
        {"colour by name", TwoBoxes(R"("#0000ff")", R"("blue")"),
         "\"boxes\"[2].\"color\": \"blue\" is not a colour written #rrggbb"},
        {"colour short", TwoBoxes(R"("#0000ff")", R"("#00f")"),
         "\"boxes\"[2].\"color\": \"#00f\" is not a colour written #rrggbb"},
        {"colour with a sign", TwoBoxes(R"("#0000ff")", R"("#+f00ff")"),
         "\"boxes\"[2].\"color\": \"#+f00ff\" is not a colour written #rrggbb"},
        {"colour with blanks", TwoBoxes(R"("#0000ff")", R"("# f00ff")"),
         "\"boxes\"[2].\"color\": \"# f00ff\" is not a colour written #rrggbb"},
        {"colour as a number", TwoBoxes(R"("#ff0000")", "16711680"),
         "\"boxes\"[1].\"color\" must be a text, a colour written #rrggbb"},
        {"current beyond the boxes", TwoBoxes(R"("current": 1)", R"("current": 2)"),
         "\"current\": 2 is not the index of a box counted from 0, a whole number from 0 to 1"},
        {"current negative", TwoBoxes(R"("current": 1)", R"("current": -1)"),
         "\"current\": -1 is not the index of a box counted from 0"},
        {"current a fraction", TwoBoxes(R"("current": 1)", R"("current": 0.5)"),
         "\"current\": 0.5 is not the index of a box"},
        {"current as text", TwoBoxes(R"("current": 1)", R"("current": "1")"),
         "\"current\" must be the index of a box counted from 0, a whole number from 0 to 1"},
        {"grids as an object",
         TwoBoxes(R"("grids": [{)", R"("grids": {"g": {)")
             .replace("}],\n  \"horizontal", "}},\n  \"horizontal"),
         "\"grids\" must be a list of 0 to 100 grids"},
        {"too many grids", TwoBoxes(R"("grids": [)", "\"grids\": [" + grids),
         "\"grids\" holds 102 grids, and must be a list of 0 to 100 grids"},
        {"grid as a number", TwoBoxes(R"("grids": [)", R"("grids": [7, )"),
         "\"grids\"[1] must be an object"},
        {"unknown plane", TwoBoxes(R"("plane": "xy")", R"("plane": "XY")"),
         "\"grids\"[1].\"plane\": \"XY\" is not one of xy, yz, xz"},
        {"plane as a number", TwoBoxes(R"("plane": "xy")", R"("plane": 1)"),
         "\"grids\"[1].\"plane\" must be a text, one of xy, yz, xz"},
        {"no plane", TwoBoxes(R"("plane": "xy", )", ""), "\"grids\"[1].\"plane\" is missing"},
        {"refused at", TwoBoxes(R"("at": "-2.5")", R"("at": "floor")"),
         "\"grids\"[1].\"at\": \"floor\" is not a number"},
        {"no at", TwoBoxes(R"("at": "-2.5", )", ""), "\"grids\"[1].\"at\" is missing"},
        {"zero spacing", TwoBoxes(R"("spacing": "1")", R"("spacing": " 0 ")"),
         "\"grids\"[1].\"spacing\": \" 0 \" is not greater than 0"},
        {"negative spacing", TwoBoxes(R"("spacing": "1")", R"("spacing": -2)"),
         "\"grids\"[1].\"spacing\": \"-2\" is not greater than 0"},
        {"spacing as null", TwoBoxes(R"("spacing": "1")", R"("spacing": null)"),
         "\"grids\"[1].\"spacing\" must be a number or a text, not null"},
        {"no count", TwoBoxes(R"(, "count": 20)", ""), "\"grids\"[1].\"count\" is missing"},
        {"count zero", TwoBoxes(R"("count": 20)", R"("count": 0)"),
         "\"grids\"[1].\"count\": 0 is not the count of lines each way, a whole number from 1 to "
         "1000"},
        {"count too large", TwoBoxes(R"("count": 20)", R"("count": 1001)"),
         "\"grids\"[1].\"count\": 1001 is not the count"},
        {"count as text", TwoBoxes(R"("count": 20)", R"("count": "20")"),
         "\"grids\"[1].\"count\" must be the count of lines each way"},
        {"grid colour", TwoBoxes(R"("#c0c0c0")", R"("grey")"),
         "\"grids\"[1].\"color\": \"grey\" is not a colour written #rrggbb"},
    };
    for (const auto& c : cases)
        ExpectRefused(c.name, c.contents, c.message);
}

TEST(SceneFile, FilesTooLargeEmptyOrUnreadableAreRefused) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.spherebox"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A valid scene padded with blanks past the limit.
    file.write(kExample);
    // Blanks after the closing brace are allowed in JSON, so the size is the only thing wrong. The
    // file is over the limit by the length of the example.
    file.write(QByteArray(kMaxSceneFileBytes, ' '));
    // Closing writes out what QFile still holds in its buffer; before that the file on disk could
    // be shorter than the limit.
    file.close();
    EXPECT_TRUE(ReadSceneFile(big).error.contains(QStringLiteral("larger than a scene can be")));
    const QString empty = dir.filePath(QStringLiteral("empty.spherebox"));
    QFile emptyFile(empty);
    ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.close();
    // Compared whole: an empty file gets the plain message, without the addition that a file of
    // blanks gets.
    EXPECT_EQ(ReadSceneFile(empty).error.toStdString(), "the file is empty");
    EXPECT_TRUE(ReadSceneFile(dir.filePath(QStringLiteral("none.spherebox")))
                    .error.startsWith(QStringLiteral("cannot be read: ")));
    // A folder exists but cannot be read as a file, and must give the same kind of message as a
    // missing one. Only the beginning is compared, as the reason after it comes from the system.
    EXPECT_TRUE(ReadSceneFile(dir.path()).error.startsWith(QStringLiteral("cannot be read: ")));
}

TEST(SceneFile, SaveAndReadRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cube.spherebox"));
    Scene scene = StartUpScene();
    // Angle and labels differ from the start-up scene, so a reader that returned nothing but
    // defaults and start-up values would fail.
    scene.horizontalAngle = QStringLiteral("-12.25");
    scene.labels = true;
    ASSERT_FALSE(WriteSceneFile(path, scene));
    const SceneReading reading = ReadSceneFile(path);
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(*reading.scene, scene);
}

// Runs the action without the rights of the super-user, who could write anywhere.
template <class Action> void AsOrdinaryUser(Action&& action) {
    // File permissions do not hold back the super-user, so a test of a refused save would find the
    // save succeeding when run as root. For other users nothing is changed.
    const bool root = geteuid() == 0;
    if (root) {
        // Only the effective user is changed; the real one stays root, which is what allows the
        // way back below. An ASSERT here leaves just this function, before the action has run.
        ASSERT_EQ(seteuid(65534), 0);
    }
    action();
    if (root) {
        // Needed before the caller goes on, as it still has to read the file and change
        // permissions. A failed ASSERT inside the action returns from the action alone, so this
        // line is still reached.
        ASSERT_EQ(seteuid(0), 0);
    }
}

TEST(SceneFile, AFailedSaveNamesTheReasonAndKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/kept.spherebox");
    // The old file has to exist before the folder is locked, since nothing can be created there
    // afterwards.
    ASSERT_FALSE(WriteSceneFile(path, StartUpScene()));
    // The file itself stays writable while its folder does not. For the folder's owner, a save
    // that wrote straight into the old file would therefore succeed, and the test would fail.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                    QFile::WriteOther);
    // Reading and entering remain allowed, writing does not, so no new file can be made in the
    // folder and none renamed into it.
    QFile::setPermissions(folder,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    Scene changed = StartUpScene();
    changed.centerDistance = QStringLiteral("12");
    std::optional<QString> error;
    // The result is passed out through the captured variable because AsOrdinaryUser returns
    // nothing.
    AsOrdinaryUser([&] { error = WriteSceneFile(path, changed); });
    // Must be an ASSERT: the next line reads the message, which is there only if the save failed.
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    // The old distance of 9 must still be in the file, not the 12 of the failed save.
    EXPECT_EQ(*ReadSceneFile(path).scene, StartUpScene());
    // The listing shows that no half-written or temporary file was left beside the old one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("kept.spherebox")});

    // A path through folders that do not exist must also fail with a message, rather than have the
    // folders made for it.
    const std::optional<QString> missing =
        WriteSceneFile(dir.filePath(QStringLiteral("no/such/folder/x.spherebox")), changed);
    ASSERT_TRUE(missing);
    // Gives back the right to write, without which QTemporaryDir could not delete the file inside
    // the folder when it cleans up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
