#include "scene_file.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cctype>
#include <cmath>
#include <limits>

#include "app_title.h"
#include "error_box.h"
#include "float_fault.h"
#include "number_text.h"
#include "quoted_text.h"
#include "whole_file.h"
#include "world_window.h"

namespace {

// The picture whose proportions a derived top edge keeps.
constexpr int kPictureSize = 500;
// How a choice's number -0 is written: Qt writes and reads the JSON number -0 as 0.
const QString kNegativeZero = QStringLiteral("-0");
// What a field holds at the most; a longer text would not come back as it was.
constexpr qsizetype kMaxFieldText = 32767;

// The first thing found wrong; `what` names the place by its keys: "window"."left".
struct Failure {
    // The whole message, not just the place: ParseScene returns it unchanged.
    QString what;
};

// For the format's own keys; texts that come from the file are quoted by platform::QuotedText,
// which also cuts and masks them.
QString Quoted(const QString& key) {
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// The text a field would hold for this value; throws what the panel would refuse in it.
QString CheckedText(const QJsonValue& value, const QString& where) {
    // A text is kept as it stands, blanks included. A JSON number becomes the shortest text that
    // reads back as the same value, so 37.50 in the file gives "37.5" in the field.
    QString text;
    if (value.isString()) {
        text = value.toString();
    } else if (value.isDouble()) {
        text = QString::fromStdString(platform::ShortestText(value.toDouble()));
    } else {
        throw Failure{where + QStringLiteral(" must be a number or a text, not ") +
                      (value.isUndefined() ? QStringLiteral("missing")
                       : value.isNull()    ? QStringLiteral("null")
                       : value.isBool()    ? QStringLiteral("true or false")
                       : value.isArray()   ? QStringLiteral("a list")
                                           : QStringLiteral("an object"))};
    }
    // A refusal means the text is unfit; an empty optional lets it pass.
    if (const std::optional<QString> refusal = RefusalOf(text))
        throw Failure{where + QStringLiteral(": ") + *refusal};
    return text;
}

// A missing key and a value of the wrong kind get different messages; null counts as the wrong
// kind.
QJsonObject ObjectAt(const QJsonObject& parent, const QString& key, const QString& where) {
    const QJsonValue value = parent.value(key);
    if (value.isUndefined())
        throw Failure{where + QStringLiteral(" is missing")};
    if (!value.isObject())
        throw Failure{where + QStringLiteral(" must be an object")};
    return value.toObject();
}

// Missing keys are caught here so that the message says just that, instead of listing what
// CheckedText would accept.
QString TextAt(const QJsonObject& parent, const QString& key, const QString& where) {
    const QJsonValue value = parent.value(key);
    if (value.isUndefined())
        throw Failure{where + QStringLiteral(" is missing")};
    return CheckedText(value, where);
}

// The scene's format version; throws unless this program reads it.
int CheckVersion(const QJsonObject& root) {
    const QJsonValue version = root.value(QStringLiteral("spherebox"));
    if (version.isUndefined())
        throw Failure{QStringLiteral("\"spherebox\" is missing: this is not a Spherebox scene")};
    // The -1 stands in for anything that is not a number, and the test below refuses it in any
    // case. A version of 1.5 fails too, since its floor is 1.
    const double number = version.toDouble(-1);
    // Compared as a double: a huge version does not fit any integer type.
    if (!version.isDouble() || !(number >= 1) || number != std::floor(number))
        throw Failure{QStringLiteral("\"spherebox\" must be the format version, a whole number "
                                     "from 1")};
    // Tested after the form of the number, so that a proper but later version is reported as such
    // and not as nonsense.
    if (number > kSceneFormatVersion)
        throw Failure{QStringLiteral("the scene is of format version %1 and needs a newer "
                                     "Spherebox (this one reads version %2)")
                          .arg(QString::number(number, 'g', 16))
                          .arg(kSceneFormatVersion)};
    // The number is whole and between 1 and kSceneFormatVersion by now, so the cast loses nothing.
    return static_cast<int>(number);
}

// A choice that is either there as true or false, or left to its default.
bool FlagAt(const QJsonObject& root, const char* name, bool otherwise) {
    // Leaving the key out is the one way to get the default: null, 0 or the text "true" are
    // refused.
    const QJsonValue value = root.value(QLatin1String(name));
    if (value.isUndefined())
        return otherwise;
    if (!value.isBool())
        throw Failure{Quoted(QLatin1String(name)) + QStringLiteral(" must be true or false")};
    return value.toBool();
}

// A number of the scene's choices, in [low, high], or its default when it is left out.
double NumberAt(const QJsonObject& root, const char* name, double otherwise, double low,
                double high, const QString& range) {
    const QJsonValue value = root.value(QLatin1String(name));
    if (value.isUndefined())
        return otherwise;
    const QString where = Quoted(QLatin1String(name));
    // -0, which a JSON number cannot carry, is written as a text.
    const bool negativeZero = value.isString() && value.toString() == kNegativeZero;
    if (!value.isDouble() && !negativeZero)
        throw Failure{where + QStringLiteral(" must be a number ") + range};
    const double number = negativeZero ? -0.0 : value.toDouble();
    // Written out so that NaN, which no comparison holds for, is refused too.
    if (!(number >= low && number <= high))
        throw Failure{where + QStringLiteral(": ") +
                      QString::fromStdString(platform::ShortestText(number)) +
                      QStringLiteral(" is not ") + range};
    return number;
}

// The projection, smooth curves, guides, labels, the lens dial's k and Panini's d; each may be
// left out for its default.
void ReadChoices(const QJsonObject& root, Scene& scene) {
    // Without the key the scene keeps the projection it was made with. The name is looked up by
    // ParseProjection, which sets scene.projection when it succeeds.
    const QJsonValue projection = root.value(QLatin1String("projection"));
    if (!projection.isUndefined()) {
        if (!projection.isString())
            throw Failure{QStringLiteral("\"projection\" must be a text, one of ") +
                          ProjectionNames()};
        const QString name = projection.toString();
        if (!ParseProjection(name.toStdString(), scene.projection))
            throw Failure{QStringLiteral("\"projection\": ") +
                          QString::fromStdString(platform::QuotedText(name)) +
                          QStringLiteral(" is not one of ") + ProjectionNames()};
    }
    scene.smooth = FlagAt(root, "smooth", false);
    scene.guides = FlagAt(root, "guides", false);
    scene.labels = FlagAt(root, "labels", false);
    // Both numbers are read whatever the projection is, so that the value kept for one not chosen
    // survives saving and loading. The defaults, 0 and 1, must equal the values SceneJson leaves
    // out, or a scene would change on its way through a file.
    scene.lensK = NumberAt(root, "lens", 0, -1, 1, QStringLiteral("from -1 to 1"));
    scene.paniniD = NumberAt(root, "panini_d", 1, 0, std::numeric_limits<double>::max(),
                             QStringLiteral("from 0 up, and finite"));
}

// The derived top edge; a failure names the window.
QString TopOrFailure(const Scene& scene) {
    // Starts empty and stays so on success, which makes emptiness the test for it.
    QString error;
    const QString top = DerivedTop(scene, error);
    if (!error.isEmpty())
        throw Failure{QStringLiteral("\"window\" has no \"top\", and ") + error};
    return top;
}

// The eight vertices' texts of the box object at `where` ("box" or "boxes"[3]).
VertexTexts VerticesOf(const QJsonObject& box, const QString& where) {
    // Asks for the eight known names one by one, so other keys in the object, such as a box's
    // "color", are passed over without complaint.
    VertexTexts vertices;
    for (std::size_t v = 0; v < 8; ++v) {
        const QString name = QString::fromLatin1(kVertexNames[v]);
        const QString place = where + QLatin1Char('.') + Quoted(name);
        const QJsonValue vertex = box.value(name);
        if (vertex.isUndefined())
            throw Failure{place + QStringLiteral(" is missing")};
        // The size is settled before the loop below indexes the three coordinates.
        if (!vertex.isArray() || vertex.toArray().size() != 3)
            throw Failure{place + QStringLiteral(" must be a list of three coordinates")};
        const QJsonArray xyz = vertex.toArray();
        // Messages count from 1 while the arrays count from 0: the last coordinate, c = 2, is
        // named [3].
        for (std::size_t c = 0; c < 3; ++c)
            vertices[v][c] = CheckedText(xyz[static_cast<qsizetype>(c)],
                                         place + QStringLiteral("[%1]").arg(c + 1));
    }
    return vertices;
}

// "#rrggbb" read as a colour, or nothing.
std::optional<QColor> ColorOf(const QString& text) {
    // The length is fixed here, so the loop and the channels below can index without further
    // checks.
    if (text.size() != 7 || text[0] != QLatin1Char('#'))
        return std::nullopt;
    // Each character is tested because toInt alone would let a sign or a blank through: "+f" reads
    // as 15. A character outside Latin-1 turns into 0, which is no hex digit, and the 0x7f test
    // leaves just ASCII.
    for (qsizetype i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i].toLatin1())) ||
            text[i].unicode() > 0x7f)
            return std::nullopt;
    // Channel i starts at character 1 + 2 * i: "#1e90ff" splits into 1e, 90 and ff, giving 30, 144
    // and 255.
    const auto channel = [&](int i) { return text.mid(1 + 2 * i, 2).toInt(nullptr, 16); };
    return QColor(channel(0), channel(1), channel(2));
}

// The value of a grid's spacing text, which has been taken as a number; one that overflows
// counts as positive here, and Start reports it.
double SpacingValue(const QString& text) {
    // Stays 1 when the conversion throws, since the assignment is then never reached; that is how
    // an overflowing text comes to count as positive.
    double value = 1;
    try {
        value = platform::TextToNumber(text.toStdString()).value_or(0);
    } catch (const platform::FloatFault&) {
    }
    // Reached with or without a throw, so that a fault met in this check is not left for later
    // calculations.
    platform::ClearFaults();
    return value;
}

// The plane named "xy", "yz" or "xz".
bool ParseGridPlane(const QString& name, TGridPlane& plane) {
    // Compares with the names that GridPlaneName writes, so the two directions share one spelling.
    // The match is exact: "XY" is refused. The plane is left alone when nothing matches.
    for (const TGridPlane candidate : {TGridPlane::XY, TGridPlane::YZ, TGridPlane::XZ})
        if (name == GridPlaneName(candidate)) {
            plane = candidate;
            return true;
        }
    return false;
}

// The colour at key "color" of an object, or `otherwise` when it is left out.
QColor ColorAt(const QJsonObject& parent, const QString& where, const QColor& otherwise) {
    // Only a missing key gives the default; null is refused as not being a text.
    const QJsonValue value = parent.value(QStringLiteral("color"));
    if (value.isUndefined())
        return otherwise;
    const QString place = where + QStringLiteral(".\"color\"");
    if (!value.isString())
        throw Failure{place + QStringLiteral(" must be a text, a colour written #rrggbb")};
    const std::optional<QColor> color = ColorOf(value.toString());
    if (!color)
        throw Failure{place + QStringLiteral(": ") +
                      QString::fromStdString(platform::QuotedText(value.toString())) +
                      QStringLiteral(" is not a colour written #rrggbb")};
    return *color;
}

// A whole number at `where` in [low, high]; `what` says what it counts.
int WholeNumberOf(const QJsonValue& value, const QString& where, int low, int high,
                  const QString& what) {
    // Built up front because both messages below end with it.
    const QString range =
        QStringLiteral("%1, a whole number from %2 to %3").arg(what).arg(low).arg(high);
    if (!value.isDouble())
        throw Failure{where + QStringLiteral(" must be ") + range};
    const double number = value.toDouble();
    // Checked as a double before the cast: 2.5 fails the floor test and 1e300 the range, so what
    // reaches the cast fits an int exactly.
    if (!(number >= low && number <= high) || number != std::floor(number))
        throw Failure{where + QStringLiteral(": ") +
                      QString::fromStdString(platform::ShortestText(number)) +
                      QStringLiteral(" is not ") + range};
    return static_cast<int>(number);
}

// The list at `key`, with at most `most` items; a missing list is empty unless it is needed.
QJsonArray ListAt(const QJsonObject& root, const QString& key, qsizetype least, qsizetype most,
                  const QString& items) {
    const QJsonValue value = root.value(key);
    const QString where = Quoted(key);
    // A least count above 0 is what makes a list required: "boxes" asks for 1, "grids" for 0.
    if (value.isUndefined() && least > 0)
        throw Failure{where + QStringLiteral(" is missing")};
    if (value.isUndefined())
        return {};
    const QString range = QStringLiteral("a list of %1 to %2 %3").arg(least).arg(most).arg(items);
    if (!value.isArray())
        throw Failure{where + QStringLiteral(" must be ") + range};
    const QJsonArray list = value.toArray();
    // A list that is there but empty is judged here, so "boxes": [] is refused with a count of 0
    // rather than as missing.
    if (list.size() < least || list.size() > most)
        throw Failure{where +
                      QStringLiteral(" holds %1 %2, and must be ").arg(list.size()).arg(items) +
                      range};
    return list;
}

// Item `index` of a list, which must be an object; `where` names it.
QJsonObject ItemAt(const QJsonArray& list, qsizetype index, const QString& where) {
    // The index counts from 0 and must lie inside the list; the callers loop up to its size. The
    // name in `where` counts from 1.
    const QJsonValue item = list[index];
    if (!item.isObject())
        throw Failure{where + QStringLiteral(" must be an object")};
    return item.toObject();
}

// The boxes, the current one and the grids of a version 2 scene.
void ReadShapesOf(const QJsonObject& root, Scene& scene) {
    const QJsonArray boxes =
        ListAt(root, QStringLiteral("boxes"), 1, kMaxSceneBoxes, QStringLiteral("boxes"));
    // A new Scene already holds one default box, which would otherwise stay in front of those from
    // the file.
    scene.boxes.clear();
    scene.boxes.reserve(static_cast<std::size_t>(boxes.size()));
    for (qsizetype b = 0; b < boxes.size(); ++b) {
        const QString where = QStringLiteral("\"boxes\"[%1]").arg(b + 1);
        const QJsonObject box = ItemAt(boxes, b, where);
        // A box without "color" takes the colour of a default SceneBox, the same one that
        // IsSingleBoxScene compares with.
        scene.boxes.push_back({VerticesOf(box, where), ColorAt(box, where, SceneBox().color)});
    }
    const QJsonValue current = root.value(QStringLiteral("current"));
    // Left out, the current box stays 0. The upper end follows from the list: three boxes allow 0
    // to 2, and ListAt has made sure there is at least one. This index counts from 0, unlike the
    // places named in messages. Scene::vertices() indexes with it unchecked, so it must not get
    // past this test.
    if (!current.isUndefined())
        scene.current = WholeNumberOf(current, QStringLiteral("\"current\""), 0,
                                      static_cast<int>(boxes.size()) - 1,
                                      QStringLiteral("the index of a box counted from 0"));
    const QJsonArray grids =
        ListAt(root, QStringLiteral("grids"), 0, kMaxSceneGrids, QStringLiteral("grids"));
    // Works on a grid of its own and adds it to the scene once every key has passed.
    for (qsizetype g = 0; g < grids.size(); ++g) {
        const QString where = QStringLiteral("\"grids\"[%1]").arg(g + 1);
        const QJsonObject object = ItemAt(grids, g, where);
        SceneGrid grid;
        const QJsonValue plane = object.value(QStringLiteral("plane"));
        const QString planeWhere = where + QStringLiteral(".\"plane\"");
        if (plane.isUndefined())
            throw Failure{planeWhere + QStringLiteral(" is missing")};
        if (!plane.isString())
            throw Failure{planeWhere + QStringLiteral(" must be a text, one of xy, yz, xz")};
        if (!ParseGridPlane(plane.toString(), grid.plane))
            throw Failure{planeWhere + QStringLiteral(": ") +
                          QString::fromStdString(platform::QuotedText(plane.toString())) +
                          QStringLiteral(" is not one of xy, yz, xz")};
        grid.at = TextAt(object, QStringLiteral("at"), where + QStringLiteral(".\"at\""));
        const QString spacingWhere = where + QStringLiteral(".\"spacing\"");
        grid.spacing = TextAt(object, QStringLiteral("spacing"), spacingWhere);
        // TextAt has already taken the text as a number, so this test is about its sign: "0" and
        // "-1" are refused. Negating the comparison also refuses a value that compares with
        // nothing.
        if (!(SpacingValue(grid.spacing) > 0))
            throw Failure{spacingWhere + QStringLiteral(": ") +
                          QString::fromStdString(platform::QuotedText(grid.spacing)) +
                          QStringLiteral(" is not greater than 0")};
        const QString countWhere = where + QStringLiteral(".\"count\"");
        const QJsonValue count = object.value(QStringLiteral("count"));
        if (count.isUndefined())
            throw Failure{countWhere + QStringLiteral(" is missing")};
        // Must be a JSON number, whereas "at" and "spacing" may be numbers or texts.
        grid.count = WholeNumberOf(count, countWhere, 1, kMaxGridLines,
                                   QStringLiteral("the count of lines each way"));
        grid.color = ColorAt(object, where, SceneGrid().color);
        scene.grids.push_back(grid);
    }
}

Scene SceneOf(const QJsonObject& root) {
    Scene scene;
    // Version 1 has a single "box" without colour or grids. It goes into the one default box of
    // the new scene, which vertices() reaches because current is still 0; the default colour and
    // the empty grid list stay.
    if (CheckVersion(root) == 1)
        scene.vertices() =
            VerticesOf(ObjectAt(root, QStringLiteral("box"), QStringLiteral("\"box\"")),
                       QStringLiteral("\"box\""));
    else
        ReadShapesOf(root, scene);
    const auto key = [](const char* name) { return QString::fromLatin1(name); };
    scene.horizontalAngle = TextAt(root, key("horizontal_angle"), Quoted(key("horizontal_angle")));
    scene.verticalAngle = TextAt(root, key("vertical_angle"), Quoted(key("vertical_angle")));
    scene.centerDistance = TextAt(root, key("center_distance"), Quoted(key("center_distance")));
    const QJsonObject window = ObjectAt(root, key("window"), Quoted(key("window")));
    const auto edge = [&](const char* name) {
        return TextAt(window, key(name), QStringLiteral("\"window\".") + Quoted(key(name)));
    };
    // These three must be read before the top, which may be derived from them.
    scene.left = edge("left");
    scene.right = edge("right");
    scene.bottom = edge("bottom");
    // Looks for the key and not for a usable value: "top": null is refused like any other bad edge
    // instead of being derived.
    if (window.contains(key("top")))
        scene.top = edge("top");
    else
        scene.top = TopOrFailure(scene);
    // Common to both versions, since a version 1 scene can carry these choices too.
    ReadChoices(root, scene);
    return scene;
}

} // namespace

// These spellings are part of the file format: changing one makes saved scenes with that plane
// unreadable.
QString GridPlaneName(TGridPlane plane) {
    switch (plane) {
    case TGridPlane::XY:
        return QStringLiteral("xy");
    case TGridPlane::YZ:
        return QStringLiteral("yz");
    case TGridPlane::XZ:
        return QStringLiteral("xz");
    }
    // Reached only by a value that is none of the enumerators.
    return QString();
}

// Follows kProjections, so a projection added there shows up in the messages of ReadChoices as
// well.
QString ProjectionNames() {
    QStringList names;
    for (const TProjection projection : kProjections)
        names << QString::fromLatin1(ProjectionName(projection));
    return names.join(QStringLiteral(", "));
}

// The answer is the reason for refusing, so an empty optional means the text is acceptable. The
// length is tested first: 32767 characters pass, 32768 are refused without being parsed.
std::optional<QString> RefusalOf(const QString& text) {
    if (text.size() > kMaxFieldText)
        return QStringLiteral("a text of %1 characters is longer than a field holds (%2)")
            .arg(text.size())
            .arg(kMaxFieldText);
    bool number = false;
    try {
        number = platform::TextToNumber(text.toStdString()).has_value();
    } catch (const platform::FloatFault&) {
        // The reader throws after it has found the text to be a number, one too large for a
        // double. Such a text is still a number to a field, so it is not refused here.
        number = true;
    }
    // Done after a throw as well as after a result, so that checking a text leaves no fault
    // behind.
    platform::ClearFaults();
    if (number)
        return std::nullopt;
    return QString::fromStdString(platform::QuotedText(text)) + QStringLiteral(" is not a number");
}

// The caller passes an empty error, which is written to on failure alone, and must look at it
// before using the result: a refused text such as "+Inf" is returned all the same.
QString DerivedTop(const Scene& scene, QString& error) {
    QString derived;
    // CatchError hands back an error raised inside as a text, for instance the overflow that
    // TextToNumber throws for an edge too large. The assignment to derived comes last, so it stays
    // empty then.
    const std::optional<std::string> fault = platform::CatchError([&] {
        const auto value = [](const QString& text) {
            return platform::TextToNumber(text.toStdString()).value_or(0);
        };
        // The same size is given for both sides, so the proportions are those of a square picture.
        const double top = ProportionalTop(value(scene.left), value(scene.right),
                                           value(scene.bottom), kPictureSize, kPictureSize);
        // The derived edge is a text like the others and is rounded to two decimals: 4 becomes
        // "4.00". From 2^120 up it looks like " 1.3E+0036", which passes the check below because
        // blanks in front are allowed.
        derived = QString::fromStdString(platform::FixedText2(top));
    });
    if (fault)
        error = QStringLiteral("the top edge cannot be derived from the other edges: ") +
                QString::fromStdString(platform::ErrorBoxText(*fault));
    else if (RefusalOf(derived))
        // An infinite edge gives an infinite top, whose text no field takes back.
        error = QStringLiteral("the top edge cannot be derived from the other edges: it comes "
                               "out as ") +
                derived;
    return derived;
}

SceneReading ParseScene(const QByteArray& contents) {
    // Qt would call an empty file an illegal value at its first column, which says nothing.
    if (contents.isEmpty())
        return {std::nullopt, QStringLiteral("the file is empty")};
    if (contents.trimmed().isEmpty())
        return {std::nullopt,
                QStringLiteral("the file is empty: it holds nothing but blanks and line breaks")};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(contents, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Line and column are worked out from the bytes before the error. With offset 4 in "{", a
        // line break, two blanks and "x", one break lies before it, at index 1, so the line is 2
        // and the column 4 - 2 + 1 = 3. On the first line lastIndexOf gives -1, which makes the
        // column offset + 1. Columns count bytes, so a character of two bytes counts twice.
        const QByteArray before = contents.left(parseError.offset);
        const qsizetype line = before.count('\n') + 1;
        const qsizetype column = parseError.offset - (before.lastIndexOf('\n') + 1) + 1;
        return {std::nullopt, QStringLiteral("not JSON: line %1, column %2: %3")
                                  .arg(line)
                                  .arg(column)
                                  .arg(parseError.errorString())};
    }
    if (!document.isObject())
        return {std::nullopt,
                QStringLiteral("not a Spherebox scene: the file holds no JSON object")};
    try {
        const QJsonObject root = document.object();
        // Tells the caller that the top was not in the file. A missing "window" also gives true
        // here, but SceneOf then throws and the flag goes nowhere.
        const bool topDerived =
            !root.value(QStringLiteral("window")).toObject().contains(QStringLiteral("top"));
        return {SceneOf(root), QString(), topDerived};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.what};
    }
}

SceneReading ReadSceneFile(const QString& path) {
    QByteArray contents;
    if (const std::optional<QString> error =
            platform::ReadWholeFile(path, kMaxSceneFileBytes, contents))
        return {std::nullopt, QStringLiteral("cannot be read: ") + *error};
    if (contents.size() > kMaxSceneFileBytes)
        return {std::nullopt, QStringLiteral("larger than a scene can be (%1 bytes at the most)")
                                  .arg(kMaxSceneFileBytes)};
    return ParseScene(contents);
}

// True for what version 1 can express: one box in the default colour and no grids. Anything new
// that a box or a scene can hold and version 1 cannot must be tested here too, or SceneJson would
// drop it silently.
bool IsSingleBoxScene(const Scene& scene) {
    return scene.boxes.size() == 1 && scene.grids.empty() &&
           scene.boxes[0].color == SceneBox().color;
}

namespace {

// A box's vertices as the object of their names.
QJsonObject VerticesJson(const VertexTexts& vertices) {
    // Coordinates are written as texts, not as JSON numbers, so that "1.50" does not come back as
    // "1.5". The names come from the table that VerticesOf reads by.
    QJsonObject box;
    for (std::size_t v = 0; v < 8; ++v)
        box.insert(QString::fromLatin1(kVertexNames[v]),
                   QJsonArray{vertices[v][0], vertices[v][1], vertices[v][2]});
    return box;
}

// A number of the scene's choices as JSON: a number, but -0 as the text "-0", since Qt writes
// and reads a JSON -0 as 0.
QJsonValue ChoiceNumber(double value) {
    if (value == 0 && std::signbit(value))
        return kNegativeZero;
    return value;
}

} // namespace

QByteArray SceneJson(const Scene& scene) {
    const QJsonObject window{{QStringLiteral("left"), scene.left},
                             {QStringLiteral("right"), scene.right},
                             {QStringLiteral("bottom"), scene.bottom},
                             {QStringLiteral("top"), scene.top}};
    QJsonObject root{
        {QStringLiteral("horizontal_angle"), scene.horizontalAngle},
        {QStringLiteral("vertical_angle"), scene.verticalAngle},
        {QStringLiteral("center_distance"), scene.centerDistance},
        {QStringLiteral("window"), window},
        {QStringLiteral("projection"), QString::fromLatin1(ProjectionName(scene.projection))},
        {QStringLiteral("smooth"), scene.smooth},
        {QStringLiteral("guides"), scene.guides},
        {QStringLiteral("labels"), scene.labels}};
    // The start-up scene's kind is written as before, so that older readers keep opening it.
    if (IsSingleBoxScene(scene)) {
        root.insert(QStringLiteral("spherebox"), 1);
        root.insert(QStringLiteral("box"), VerticesJson(scene.vertices()));
    } else {
        root.insert(QStringLiteral("spherebox"), 2);
        QJsonArray boxes;
        for (const SceneBox& box : scene.boxes) {
            QJsonObject object = VerticesJson(box.vertices);
            object.insert(QStringLiteral("color"), box.color.name(QColor::HexRgb));
            boxes.append(object);
        }
        root.insert(QStringLiteral("boxes"), boxes);
        root.insert(QStringLiteral("current"), scene.current);
        QJsonArray grids;
        for (const SceneGrid& grid : scene.grids)
            grids.append(QJsonObject{{QStringLiteral("plane"), GridPlaneName(grid.plane)},
                                     {QStringLiteral("at"), grid.at},
                                     {QStringLiteral("spacing"), grid.spacing},
                                     {QStringLiteral("count"), grid.count},
                                     {QStringLiteral("color"), grid.color.name(QColor::HexRgb)}});
        root.insert(QStringLiteral("grids"), grids);
    }
    // A scene that never used them reads as it did before they existed; -0 is not +0.
    if (scene.projection == TProjection::Lens || scene.lensK != 0 || std::signbit(scene.lensK))
        root.insert(QStringLiteral("lens"), ChoiceNumber(scene.lensK));
    if (scene.projection == TProjection::Panini || scene.paniniD != 1)
        root.insert(QStringLiteral("panini_d"), ChoiceNumber(scene.paniniD));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QString> WriteSceneFile(const QString& path, const Scene& scene) {
    const QByteArray json = SceneJson(scene);
    // A file that this program would refuse to open again is not written at all.
    if (json.size() > kMaxSceneFileBytes)
        return QStringLiteral("the scene takes %1 bytes written out, more than a scene file can "
                              "be (%2 bytes at the most), and would not open again; nothing was "
                              "written")
            .arg(json.size())
            .arg(kMaxSceneFileBytes);
    return platform::WriteWholeFile(path, json);
}
