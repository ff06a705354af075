#include "command_line.h"

#include <QCommandLineParser>
#include <cmath>
#include <limits>

#include "error_box.h"
#include "number_text.h"
#include "picture_file.h"
#include "quoted_text.h"
#include "scene_file.h"
#include "whole_sphere.h"
#include "world_window.h"

namespace {

// The names are written without dashes, as Qt's parser wants them, and serve the declaration, the
// lookup and the refusals alike. The exception is kFull, which is no option but a value of
// --window.
const QString kRender = QStringLiteral("render");
const QString kScene = QStringLiteral("scene");
const QString kHorizontalAngle = QStringLiteral("horizontal-angle");
const QString kVerticalAngle = QStringLiteral("vertical-angle");
const QString kDistance = QStringLiteral("distance");
const QString kWindow = QStringLiteral("window");
const QString kProjection = QStringLiteral("projection");
const QString kLens = QStringLiteral("lens");
const QString kPanini = QStringLiteral("panini");
const QString kSmooth = QStringLiteral("smooth");
const QString kGuides = QStringLiteral("guides");
const QString kLabels = QStringLiteral("labels");
const QString kSize = QStringLiteral("size");
const QString kAntialias = QStringLiteral("antialias");
const QString kLineWidth = QStringLiteral("line-width");
const QString kPage = QStringLiteral("page");
const QString kFull = QStringLiteral("full");

// The papers --page takes, by the names it takes them.
const struct {
    // Matched without regard to case. The help text of --page and its refusal spell the papers out
    // by hand, so a paper added here has to be added to both of them.
    const char* name;
    QPageSize::PageSizeId id;
} kPages[] = {{"A4", QPageSize::A4}, {"Letter", QPageSize::Letter}, {"A3", QPageSize::A3}};

// Every option the program takes. Qt's own are not among them, so its --help-all has nothing to
// show.
QList<QCommandLineOption> Options() {
    return {
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help.")},
        {{QStringLiteral("v"), QStringLiteral("version")},
         QStringLiteral("Shows the program's version.")},
        {kRender,
         QStringLiteral("Draws without a window into OUT, a .png (the 500 x 500 picture), a "
                        ".jpg or .jpeg (the same pixels as JPEG), an .svg (the same drawing as "
                        "vectors) or a .pdf (that drawing on a page, with a caption), and exits."),
         QStringLiteral("OUT")},
        {kScene, QStringLiteral("The scene file to draw (default: the start-up values)."),
         QStringLiteral("FILE")},
        {kHorizontalAngle, QStringLiteral("The horizontal angle in degrees."),
         QStringLiteral("TEXT")},
        {kVerticalAngle, QStringLiteral("The vertical angle in degrees."), QStringLiteral("TEXT")},
        {kDistance, QStringLiteral("The eye's distance from the origin."), QStringLiteral("TEXT")},
        {kWindow,
         QStringLiteral("The world window's edges; a top edge not given is derived so that the "
                        "picture keeps its proportions. \"full\": the projection's whole image, "
                        "centred."),
         QStringLiteral("LEFT,RIGHT,BOTTOM[,TOP]")},
        {kProjection,
         QStringLiteral("How directions are placed on the picture: ") + ProjectionNames() +
             QStringLiteral(" (default: orthographic)."),
         QStringLiteral("NAME")},
        {kLens,
         QStringLiteral("The lens dial's k, from -1 to 1: 1 rectilinear, 0.5 stereographic, 0 "
                        "equidistant, -0.5 equisolid, -1 orthographic (default: 0). Chooses "
                        "--projection lens."),
         QStringLiteral("K")},
        {kPanini,
         QStringLiteral("Panini's compression d, 0 or more: 0 is rectilinear (default: 1). "
                        "Chooses --projection panini."),
         QStringLiteral("D")},
        {kSmooth, QStringLiteral("Draws each edge as a smooth curve instead of 21 points.")},
        {kGuides, QStringLiteral("Draws the horizon, the circle at right angles to the view, the "
                                 "centre and the vanishing points in grey.")},
        {kLabels, QStringLiteral("Writes the vertices' names beside them and, with --guides, names "
                                 "the horizon, the circle at right angles and the vanishing "
                                 "points.")},
        {kSize,
         QStringLiteral("With --render: the picture's width and height in pixels (default: 500, "
                        "one number for a square); curves are traced at that size, and a top "
                        "edge not given is derived from it."),
         QStringLiteral("W[xH]")},
        {kAntialias, QStringLiteral("With --render: draws the PNG's lines with smooth edges.")},
        {kLineWidth, QStringLiteral("With --render: the lines' width in pixels (default: 1)."),
         QStringLiteral("PX")},
        {kPage,
         QStringLiteral("With --render of a .pdf: the paper, A4, Letter or A3 (default: the "
                        "locale's, A4 or Letter)."),
         QStringLiteral("PAPER")},
    };
}

// Has to run before the parser parses, since an undeclared option is an error to it. The
// positional argument declared here shapes the help text and limits nothing: ParseCommandLine
// counts the files itself.
void Declare(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Draws the wire-frame of a box in spherical projection.\n"
                       "Without --render, opens the control panel and the view window."));
    parser.addOptions(Options());
    parser.addPositionalArgument(QStringLiteral("FILE.spherebox"),
                                 QStringLiteral("A scene file to open."),
                                 QStringLiteral("[FILE.spherebox]"));
}

// The option's text, refused unless the panel would take it.
QString NumberOption(const QCommandLineParser& parser, const QString& name, QString& error) {
    // Once an earlier option has been refused this does nothing, so the first reason is the one
    // the user sees. The empty text it returns then, or for an option not given, means to
    // ApplyOverrides that the scene keeps its own.
    if (!parser.isSet(name) || !error.isEmpty())
        return {};
    const QString text = parser.value(name);
    if (const std::optional<QString> refusal = RefusalOf(text))
        error = QStringLiteral("--") + name + QStringLiteral(": ") + *refusal;
    // Returned even when it was refused: the error, not the text, tells the caller.
    return text;
}

// Why an option the words give more than once is refused, named by its long name; empty when
// none is. Qt would silently keep the last value, and the user could not tell which one counts.
QString RepeatedOption(const QCommandLineParser& parser) {
    // Needs a parser that has already parsed. Qt lists a name once for each time it was found,
    // under the alias the user typed, so one option can appear here under two names.
    const QStringList found = parser.optionNames();
    for (const QString& name : found)
        for (const QCommandLineOption& option : Options()) {
            const QStringList names = option.names();
            if (!names.contains(name))
                continue;
            // Adds up the finds of all the option's aliases. For "-h --help" the list holds h and
            // help, each counts 1, and the sum of 2 gives "--help is given twice"; counting h
            // alone would miss it.
            qsizetype times = 0;
            for (const QString& alias : names)
                times += found.count(alias);
            if (times == 2)
                return QStringLiteral("--%1 is given twice").arg(names.last());
            if (times > 2)
                return QStringLiteral("--%1 is given %2 times").arg(names.last()).arg(times);
        }
    return {};
}

// The number an option's text gives, read as the panel reads a field; nothing where the panel
// would refuse the text, or where the number lies beyond the doubles.
std::optional<double> OptionNumber(const QString& text) {
    if (RefusalOf(text))
        return std::nullopt;
    std::optional<double> number;
    if (platform::CatchError([&] { number = platform::TextToNumber(text.toStdString()); }))
        return std::nullopt;
    return number;
}

// A whole number of pixels from 1 to the largest side, or nothing.
std::optional<int> SideOf(const QString& text) {
    // The text must equal its trimmed self because toInt by itself puts up with spaces around a
    // number. So "500" gives 500, while " 500", "0", "12.5" and an empty text give nothing.
    bool ok = false;
    const int side = text.trimmed().toInt(&ok);
    if (!ok || side < 1 || side > kMaxPictureSide || text.trimmed() != text)
        return std::nullopt;
    return side;
}

// Reads --size, --antialias and --line-width into the command; false, with the error set, when
// one is refused. They shape a picture drawn into a file, so they go with --render only.
bool ReadPictureOptions(const QCommandLineParser& parser, CommandLine& command) {
    for (const QString& name : {kSize, kAntialias, kLineWidth, kPage})
        if (parser.isSet(name) && command.mode != CommandLine::Mode::Render) {
            command.error = QStringLiteral("--%1 goes with --render").arg(name);
            return false;
        }
    if (parser.isSet(kSize)) {
        const QString text = parser.value(kSize);
        const QStringList sides = text.split(QLatin1Char('x'));
        const std::optional<int> width = SideOf(sides.value(0));
        const std::optional<int> height = sides.size() == 2 ? SideOf(sides[1]) : width;
        if (sides.size() > 2 || !width || !height) {
            command.error = QStringLiteral("--size: %1 is not W or WxH, whole numbers of pixels "
                                           "from 1 to %2")
                                .arg(QString::fromStdString(platform::QuotedText(text)))
                                .arg(kMaxPictureSide);
            return false;
        }
        if (qint64(*width) * *height > kMaxPicturePixels) {
            command.error = QStringLiteral("--size: %1 x %2 is more than the %3 pixels a picture "
                                           "may have")
                                .arg(*width)
                                .arg(*height)
                                .arg(kMaxPicturePixels);
            return false;
        }
        command.width = *width;
        command.height = *height;
        command.sizeGiven = true;
    }
    command.style.antialias = parser.isSet(kAntialias);
    if (parser.isSet(kLineWidth)) {
        const QString text = parser.value(kLineWidth);
        const double width = OptionNumber(text).value_or(0);
        if (!(width > 0) || width > kMaxLineWidth) {
            command.error =
                QStringLiteral("--line-width: %1 is not a width in pixels above 0 and up to %2")
                    .arg(QString::fromStdString(platform::QuotedText(text)))
                    .arg(kMaxLineWidth);
            return false;
        }
        command.style.lineWidth = width;
    }
    if (parser.isSet(kPage)) {
        if (PictureFormatOf(command.renderPath) != PictureFormat::Pdf) {
            command.error = QStringLiteral("--page goes with --render of a .pdf");
            return false;
        }
        const QString name = parser.value(kPage);
        for (const auto& page : kPages)
            if (name.compare(QLatin1String(page.name), Qt::CaseInsensitive) == 0)
                command.page = QPageSize(page.id);
        if (!command.page.isValid()) {
            command.error = QStringLiteral("--page: %1 is not A4, Letter or A3")
                                .arg(QString::fromStdString(platform::QuotedText(name)));
            return false;
        }
    }
    return true;
}

// The number an option gives, within [low, high]; nothing, with the error set, when it is no
// number the panel reads or lies outside.
std::optional<double> RangeOption(const QCommandLineParser& parser, const QString& name, double low,
                                  double high, const QString& range, QString& error) {
    const QString text = parser.value(name);
    // A number beyond double's range is outside the range all the same.
    const std::optional<double> number = OptionNumber(text);
    if (!number || !(*number >= low && *number <= high)) {
        error = QStringLiteral("--%1: %2 is not a number %3")
                    .arg(name, QString::fromStdString(platform::QuotedText(text)), range);
        return std::nullopt;
    }
    return number;
}

// Reads --lens and --panini, each of which chooses its projection; false, with the error set,
// when one is refused or --projection names another.
bool ReadProjectionNumbers(const QCommandLineParser& parser, CommandLine& command) {
    // Expects --projection to be in the command already, since a number is checked against it.
    // Giving both numbers is refused first: the loop below would otherwise blame a --projection
    // the user may not have written.
    if (parser.isSet(kLens) && parser.isSet(kPanini)) {
        command.error = QStringLiteral("--lens and --panini choose different projections, lens "
                                       "and panini: give one of them");
        return false;
    }
    const struct {
        const QString& name;
        TProjection projection;
        // Inclusive bounds. Panini's upper one is the largest finite double, which leaves "from 0
        // up" open in practice but still refuses infinity.
        double low, high;
        const char* range;
        // A pointer to member, so that one loop can fill either lensK or paniniD.
        std::optional<double> CommandLine::*value;
    } numbers[] = {
        {kLens, TProjection::Lens, -1, 1, "from -1 to 1", &CommandLine::lensK},
        {kPanini, TProjection::Panini, 0, std::numeric_limits<double>::max(), "from 0 up",
         &CommandLine::paniniD},
    };
    for (const auto& number : numbers) {
        if (!parser.isSet(number.name))
            continue;
        // A projection that agrees is accepted: --projection lens --lens 0.5 passes, --projection
        // panini --lens 0.5 is refused.
        if (command.projection && *command.projection != number.projection) {
            command.error =
                QStringLiteral("--%1 goes with --projection %2, not %3")
                    .arg(number.name, QString::fromLatin1(ProjectionName(number.projection)),
                         QString::fromLatin1(ProjectionName(*command.projection)));
            return false;
        }
        // A refusal stores nothing in the member and leaves its reason in the error, so testing
        // the member is enough to stop.
        command.*number.value = RangeOption(parser, number.name, number.low, number.high,
                                            QString::fromLatin1(number.range), command.error);
        if (!(command.*number.value))
            return false;
        // This is how the number alone chooses the projection: --panini 2 without --projection
        // leaves Panini here, and ApplyOverrides then puts it into the scene.
        command.projection = number.projection;
    }
    return true;
}

// Puts the window of the projection's whole image into the scene, for its distance and a picture
// of width x height pixels, its edges written as a gesture writes them and the top derived.
std::optional<QString> PutWholeSphere(Scene& scene, int width, int height) {
    const QString projection = QString::fromLatin1(ProjectionName(scene.projection));
    if (!HasWholeSphereWindow(scene.projection))
        return QStringLiteral("--window full: the %1 projection runs to infinity on every side "
                              "and has no whole image")
            .arg(projection);
    std::optional<double> distance;
    platform::CatchError(
        [&] { distance = platform::TextToNumber(scene.centerDistance.toStdString()); });
    // R = |Eye| - 1, and the eye lies at the distance from the origin.
    const std::optional<TWorldWindow> window =
        distance ? WholeSphereWindow(scene.projection, std::fabs(*distance) - 1, width, height,
                                     scene.lensK)
                 : std::nullopt;
    if (!window)
        return QStringLiteral("--window full: the %1 projection has no whole image to show at the "
                              "eye's distance %2")
            .arg(projection, QString::fromStdString(platform::QuotedText(scene.centerDistance)));
    const auto text = [](double value) { return platform::RoundedText(value, 6); };
    scene.left = QString::fromStdString(text(window->x1));
    scene.right = QString::fromStdString(text(window->x2));
    scene.bottom = QString::fromStdString(text(window->y1));
    // The texts read back as Start reads them; the top as the panel derives it from them.
    double left = 0, right = 0, bottom = 0;
    const std::optional<std::string> fault = platform::CatchError([&] {
        left = platform::TextToNumber(text(window->x1)).value_or(window->x1);
        right = platform::TextToNumber(text(window->x2)).value_or(window->x2);
        bottom = platform::TextToNumber(text(window->y1)).value_or(window->y1);
        scene.top = QString::fromStdString(DerivedTopText(left, right, bottom, width, height));
    });
    if (fault)
        return QStringLiteral("--window full: the top edge cannot be derived: ") +
               QString::fromStdString(*fault);
    return std::nullopt;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine command;
    QCommandLineParser parser;
    Declare(parser);
    if (!parser.parse(arguments)) {
        command.error = parser.errorText();
        return command;
    }
    command.error = RepeatedOption(parser);
    if (!command.error.isEmpty())
        return command;
    if (parser.isSet(QStringLiteral("help"))) {
        command.mode = CommandLine::Mode::Help;
        command.helpText = parser.helpText();
        return command;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        command.mode = CommandLine::Mode::Version;
        return command;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        command.error = QStringLiteral("one scene file at the most, not %1").arg(files.size());
        return command;
    }
    if (parser.isSet(kScene) && !files.isEmpty()) {
        command.error =
            QStringLiteral("a scene is given twice, with --scene and as %1").arg(files[0]);
        return command;
    }
    command.scenePath = parser.isSet(kScene) ? parser.value(kScene) : files.value(0);

    if (parser.isSet(kRender)) {
        command.mode = CommandLine::Mode::Render;
        command.renderPath = parser.value(kRender);
        if (!PictureFormatOf(command.renderPath)) {
            command.error = QStringLiteral("--render: %1 must end in %2")
                                .arg(command.renderPath, PictureExtensions());
            return command;
        }
    }

    if (parser.isSet(kProjection)) {
        TProjection projection{};
        // In any case; a fisheye is the equidistant projection, as lens makers name it.
        QString name = parser.value(kProjection).toLower();
        if (name == QLatin1String("fisheye"))
            name = QString::fromLatin1(ProjectionName(TProjection::Equidistant));
        if (!ParseProjection(name.toStdString(), projection)) {
            command.error =
                QStringLiteral("--projection: %1 is not one of %2")
                    .arg(QString::fromStdString(platform::QuotedText(parser.value(kProjection))),
                         ProjectionNames());
            return command;
        }
        command.projection = projection;
    }
    if (!ReadProjectionNumbers(parser, command))
        return command;
    command.smooth = parser.isSet(kSmooth);
    command.guides = parser.isSet(kGuides);
    command.labels = parser.isSet(kLabels);
    if (!ReadPictureOptions(parser, command))
        return command;

    command.horizontalAngle = NumberOption(parser, kHorizontalAngle, command.error);
    command.verticalAngle = NumberOption(parser, kVerticalAngle, command.error);
    command.distance = NumberOption(parser, kDistance, command.error);
    if (command.error.isEmpty() && parser.isSet(kWindow) && parser.value(kWindow) == kFull) {
        command.wholeSphere = true;
    } else if (command.error.isEmpty() && parser.isSet(kWindow)) {
        command.window = parser.value(kWindow).split(QLatin1Char(','));
        if (command.window.size() != 3 && command.window.size() != 4) {
            command.error = QStringLiteral("--window: give LEFT,RIGHT,BOTTOM, "
                                           "LEFT,RIGHT,BOTTOM,TOP or full, not %1")
                                .arg(parser.value(kWindow));
            return command;
        }
        const char* const names[] = {"left", "right", "bottom", "top"};
        for (qsizetype i = 0; i < command.window.size(); ++i)
            if (const std::optional<QString> refusal = RefusalOf(command.window[i])) {
                command.error =
                    QStringLiteral("--window (%1): ").arg(QLatin1String(names[i])) + *refusal;
                return command;
            }
    }
    return command;
}

// Replaces in the scene what the command line gave and keeps the rest. The window comes last,
// because the whole image depends on the projection, the lens number and the distance put in
// before it. When an error is returned the scene has been partly changed and should be dropped.
std::optional<QString> ApplyOverrides(const CommandLine& command, Scene& scene) {
    if (command.projection)
        scene.projection = *command.projection;
    if (command.lensK)
        scene.lensK = *command.lensK;
    if (command.paniniD)
        scene.paniniD = *command.paniniD;
    // Joined with "or", so a scene that already has smooth curves, guides or labels keeps them
    // when the option is absent.
    scene.smooth = scene.smooth || command.smooth;
    scene.guides = scene.guides || command.guides;
    scene.labels = scene.labels || command.labels;
    if (!command.horizontalAngle.isEmpty())
        scene.horizontalAngle = command.horizontalAngle;
    if (!command.verticalAngle.isEmpty())
        scene.verticalAngle = command.verticalAngle;
    if (!command.distance.isEmpty())
        scene.centerDistance = command.distance;
    if (command.wholeSphere)
        return PutWholeSphere(scene, command.width, command.height);
    // Without new edges the scene's own window stays, top included.
    if (command.window.isEmpty())
        return std::nullopt;
    scene.left = command.window[0];
    scene.right = command.window[1];
    scene.bottom = command.window[2];
    if (command.window.size() == 4) {
        scene.top = command.window[3];
        return std::nullopt;
    }
    QString error;
    // The three new edges go in first because DerivedTop is given nothing but the scene to work
    // from. Its error comes back through the second argument, and the top is assigned either way,
    // so the error has to be tested afterwards.
    scene.top = DerivedTop(scene, error);
    if (!error.isEmpty())
        return QStringLiteral("--window: ") + error;
    return std::nullopt;
}
