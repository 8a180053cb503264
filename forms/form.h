#pragma once

#include "controlarray.h"
#include "description.h"
#include "picture.h"
#include "picturedecoding.h"
#include "x11frame.h"

#include <QWidget>

#include <map>
#include <stdexcept>
#include <string>

namespace forms {

class Image;

// A window built from its stored description, with every control inside it. Handlers are bound
// by connecting to the signals of the window and its controls.
class Form : public QWidget
{
    Q_OBJECT

public:
    // Decodes every picture and builds every control; throws PictureError or
    // std::runtime_error, naming the control or the setting, when the description cannot be
    // built: the window must have a fixed single border and be centred at start.
    explicit Form(const ControlDescription &description);
    // The same with the pictures' decoding already under way.
    Form(const ControlDescription &description, PictureDecoding pictures);

    // The control with this name; throws std::runtime_error when there is none of that kind.
    template<class Control>
    Control &control(const std::string &name) const
    {
        const auto it = m_controls.find(name);
        auto *found = it == m_controls.end() ? nullptr : qobject_cast<Control *>(it->second);
        if (!found)
            throw std::runtime_error("the window has no "
                                     + std::string(Control::staticMetaObject.className()) + " "
                                     + name);
        return *found;
    }
    // The image control array with this name; throws std::runtime_error when there is none.
    ControlArray<Image> &imageArray(const std::string &name);

    // Shows the window centred on the screen, gives the focus to the first control in tab order
    // and, once the event loop runs, raises `activate`.
    void start();

signals:
    // Raised once, when the event loop first runs after start() has shown the window, whether or
    // not the window manager has made it the active window by then.
    void activate();

protected:
    bool event(QEvent *event) override;

private:
    // Centres the window, with whatever frame the window manager has given it, on the screen.
    void centre();
    void addControls(const ControlDescription &container, QWidget *parentWidget,
                     std::map<const ControlDescription *, PictureRef> &pictures);

    std::map<std::string, QObject *> m_controls;
    std::map<std::string, ControlArray<Image>> m_imageArrays;
    QWidget *m_firstInTabOrder = nullptr;
    int m_firstTabIndex = 0;
    bool m_centreWhenFramed = false;
    FrameHints m_frameHints;
};

} // namespace forms
