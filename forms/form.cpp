#include "form.h"

#include "image.h"
#include "picturebox.h"
#include "timer.h"
#include "x11frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace forms {

namespace {

// The one border and start-up position that this run time builds: a thin frame that the user
// cannot resize, and the window centred on the screen (it has no owner to centre on).
constexpr std::uint8_t fixedSingle = 1;
constexpr std::uint8_t centreOwner = 1;

// Also refuses a window that this run time does not build.
Qt::WindowFlags flagsFor(const ControlDescription &d)
{
    if (d.borderStyle != fixedSingle)
        throw std::runtime_error("the window's border style is not 1, fixed single");
    if (d.startUpPosition != centreOwner)
        throw std::runtime_error("the window's start-up position is not 1, centred");
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (d.controlBox.value_or(true))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (d.minButton.value_or(true))
        flags |= Qt::WindowMinimizeButtonHint;
    if (d.maxButton.value_or(true))
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

} // namespace

Form::Form(const ControlDescription &description)
    : Form(description, PictureDecoding(description))
{}

Form::Form(const ControlDescription &description, PictureDecoding pictures)
    : QWidget(nullptr, flagsFor(description))
    , m_frameHints{description.controlBox.value_or(true), description.minButton.value_or(true),
                   description.maxButton.value_or(true)}
{
    setObjectName(QString::fromStdString(description.name));
    setWindowTitle(QString::fromLatin1(description.caption.value_or(description.name)));
    const Size client = description.clientSize.value_or(Size{4800, 3600});
    setFixedSize(client.width / twipsPerPixel, client.height / twipsPerPixel);

    auto decoded = pictures.results();
    addControls(description, this, decoded);
}

void Form::addControls(const ControlDescription &container, QWidget *parentWidget,
                       std::map<const ControlDescription *, PictureRef> &pictures)
{
    for (const auto &c : container.controls) {
        QObject *control = nullptr;
        QWidget *widget = nullptr;
        switch (c.type) {
        case ControlType::PictureBox: {
            auto *box = new PictureBox(c, parentWidget);
            control = widget = box;
            const int tabIndex = c.tabIndex.value_or(0);
            if (!m_firstInTabOrder || tabIndex < m_firstTabIndex) {
                m_firstInTabOrder = box;
                m_firstTabIndex = tabIndex;
            }
            break;
        }
        case ControlType::Timer:
            control = new Timer(c, parentWidget);
            break;
        case ControlType::Image: {
            auto *image = new Image(c, pictures[&c], parentWidget);
            control = widget = image;
            if (c.arrayIndex)
                m_imageArrays[c.name].add(*c.arrayIndex, *image);
            break;
        }
        case ControlType::Form:
            throw std::runtime_error("a window inside the window");
        }
        if (!c.arrayIndex)
            m_controls.emplace(c.name, control);
        if (widget)
            addControls(c, widget, pictures);
    }
}

ControlArray<Image> &Form::imageArray(const std::string &name)
{
    const auto it = m_imageArrays.find(name);
    if (it == m_imageArrays.end())
        throw std::runtime_error("the window has no image control array " + name);
    return it->second;
}

void Form::centre()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(0, 0), frameGeometry().size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

bool Form::event(QEvent *event)
{
    // A window manager's border and title bar are known only once it has framed the shown
    // window, which it has by the time the window first becomes active: centre again then, so
    // that the whole window, frame and all, is centred rather than its top-left corner placed
    // where the inner area alone would be centred.
    if (event->type() == QEvent::WindowActivate && m_centreWhenFramed) {
        m_centreWhenFramed = false;
        if (frameGeometry().size() != size())
            centre();
    }
    return QWidget::event(event);
}

void Form::start()
{
    centre();
    m_centreWhenFramed = true;
    setX11FrameHints(*this, m_frameHints);
    // Qt shows a window's controls before it asks the X server to map the window, and the first
    // control shown starts Qt's accessibility bridge, which waits for the session bus to answer
    // twice: that would hold up the map by a millisecond or more. Shown just after the
    // window, the controls start it once the map is on its way, as a window without controls
    // does. Nothing is painted before the event loop runs, so the first paint is the same.
    std::vector<QWidget *> controls;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(this)) {
            controls.push_back(child);
            child->hide();
        }
    }
    show();
    for (QWidget *control : controls)
        control->show();
    activateWindow();
    if (m_firstInTabOrder)
        m_firstInTabOrder->setFocus(Qt::ActiveWindowFocusReason);
    QMetaObject::invokeMethod(this, &Form::activate, Qt::QueuedConnection);
}

} // namespace forms
