#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class BatchedUpdate;
class QAction;

// What the screens of the long-lived scans share. Their three states follow the scan model's
// two flags: the radar while a scan runs before any result, the welcome card before any
// result, the results otherwise; each state's view is made anew when the state changes (so
// the radar starts from its first frame) and brought up to date in place otherwise, once per
// batch of model announcements, as a model announces each field of a batch on its own and the
// screen should never show a state between two fields. Besides: the screen's background; a
// refresh action on F5, Ctrl+R and the desktop's standard Refresh key that reaches refresh()
// only while the screen is shown; and appeared() each time the screen comes on display (a
// minimised window shown again is no new appearance). A kit widget, so it knows no model: a
// subclass reads its own. Main thread.
class ScanScreen : public QWidget
{
    Q_OBJECT

public:
    enum class State { scanning, welcome, results };
    Q_ENUM(State)

    static State stateFor(bool isLoading, bool hasInitialData);

    explicit ScanScreen(QWidget *parent = nullptr);

    State state() const { return m_state; }
    // True from creation, then while the screen is on display.
    bool isViewActive() const { return m_isViewActive; }
    QAction *refreshAction() const { return m_refreshAction; }

signals:
    // The screen has switched to another of its three states.
    void stateChanged(ScanScreen::State state);

protected:
    // The model's two flags.
    virtual bool isLoading() const = 0;
    virtual bool hasInitialData() const = 0;
    // A state's view, which the screen takes over, and how it is brought up to date with the
    // model.
    struct StateView
    {
        QWidget *widget;
        std::function<void()> sync;
    };
    virtual StateView makeStateView(State state) = 0;
    // The refresh action fired while the screen is shown.
    virtual void refresh() = 0;
    virtual void appeared() {}

    // Asks for one modelChanged() once the current batch of announcements is over.
    void scheduleUpdate();
    // Shows the state the model's flags call for, or updates the one shown; a subclass calls
    // it once at the end of its constructor.
    void modelChanged();

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QAction *m_refreshAction;
    QPointer<QWidget> m_stateView;
    std::function<void()> m_syncStateView;
    State m_state = State::welcome;
    bool m_isViewActive = true;
    BatchedUpdate *m_batch = nullptr;
};

// A ScanScreen on a scan model, which it reads but does not own: the model's isLoading() and
// hasInitialData() choose the state, and its changed() and scanEnded() (the end of a scan frees
// the scan buttons even when no published value changes with it) bring the screen up to date.
// A subclass calls modelChanged() at the end of its constructor. Main thread.
template <typename Model>
class ScanModelScreen : public ScanScreen
{
public:
    // `model` outlives the screen (the application keeps it).
    explicit ScanModelScreen(Model *model, QWidget *parent = nullptr) : ScanScreen(parent), m_model(model)
    {
        connect(m_model, &Model::changed, this, &ScanModelScreen::scheduleUpdate);
        connect(m_model, &Model::scanEnded, this, &ScanModelScreen::scheduleUpdate);
    }
    ~ScanModelScreen() override
    {
        // The model outlives the screen; it must not call back into it.
        disconnect(m_model, nullptr, this, nullptr);
    }

    Model *model() const { return m_model; }

protected:
    bool isLoading() const override { return m_model->isLoading(); }
    bool hasInitialData() const override { return m_model->hasInitialData(); }

    Model *const m_model;
};
