#include "scene_document.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ControlPanel.h"
#include "Graph3d_2005.h"
#include "error_box.h"
#include "scene_panel.h"

SceneDocument::SceneDocument(Saver save, QObject* parent)
    : QObject(parent), save_(std::move(save)),
      clean_(Compared(TakeScene(*Control_Panel, *Draw3D))) {
    // Every text typed may make the scene differ from its file, or the same again.
    for (QLineEdit* field : Control_Panel->findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textChanged, this, &SceneDocument::ShowModified);
    Control_Panel->SetExitCheck([this] { return MayDiscard(); });
    Draw3D->installEventFilter(this);
}

// A new size of a fitted picture, full screen included, changes the world window's fields but
// not the window the user set, and so is no change of the scene.
Scene SceneDocument::Compared(Scene scene) {
    scene.top.clear();
    const std::array<QString, 3> set = Control_Panel->SetWindowTexts();
    scene.left = set[0];
    scene.right = set[1];
    scene.bottom = set[2];
    return scene;
}

bool SceneDocument::IsModified() const {
    return Compared(TakeScene(*Control_Panel, *Draw3D)) != clean_;
}

void SceneDocument::TakeAsClean(const QString& path) {
    clean_ = Compared(TakeScene(*Control_Panel, *Draw3D));
    if (!path.isEmpty())
        path_ = QFileInfo(path).absoluteFilePath();
    ShowModified();
}

void SceneDocument::PutBack(const Kept& kept) {
    clean_ = kept.clean;
    path_ = kept.path;
    ShowModified();
}

bool SceneDocument::MayDiscard() {
    if (!ask_ || !IsModified())
        return true;
    switch (ask_(path_.isEmpty() ? QString() : QFileInfo(path_).fileName())) {
    case Answer::Save:
        // A save cancelled or failed keeps the changes, and the program with them.
        return save_ && save_();
    case Answer::Discard:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

SceneDocument::Answer SceneDocument::AskInBox(QWidget* parent, const QString& name) {
    QMessageBox box(QMessageBox::Warning, platform::ApplicationTitleText(),
                    name.isEmpty()
                        ? tr("The scene has changes that are not saved.")
                        : tr("The scene \"%1\" has changes that are not saved.").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(tr("Save them before they are lost?"));
    box.button(QMessageBox::Save)->setText(tr("&Save"));
    box.button(QMessageBox::Discard)->setText(tr("&Discard"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        return Answer::Cancel;
    }
}

QString SceneDocument::Title(const QString& title) const {
    if (path_.isEmpty())
        return title;
    // "[*]" is where the window shows its mark of unsaved changes; a name's own "[*]" is
    // doubled, which shows it as it is.
    QString name = QFileInfo(path_).fileName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*] - ") + title;
}

void SceneDocument::ShowModified() {
    // Without the placeholder of a file's title the mark has nowhere to go: none is set then, and
    // one that an opening taken back had set goes.
    Draw3D->setWindowModified(!path_.isEmpty() && IsModified());
}

bool SceneDocument::eventFilter(QObject* watched, QEvent* event) {
    // Closing the view window ends the program: its changes may not go unasked.
    if (watched == Draw3D && event->type() == QEvent::Close && !MayDiscard()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
