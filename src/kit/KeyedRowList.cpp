#include "KeyedRowList.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <unordered_map>

namespace {

// One frame at 60 Hz: how long a change of the list's height may wait for the scroll range.
constexpr int kResizeDelayMs = 16;

// The height a widget asks for: its size hint, or the fixed height it was given.
int heightOf(const QWidget *widget)
{
    return std::max(widget->sizeHint().height(), widget->minimumHeight());
}

} // namespace

KeyedRowList::KeyedRowList(const QMargins &padding, int spacing, const QMargins &rowOverhang, QWidget *parent)
    : QScrollArea(parent), m_content(new QWidget), m_padding(padding), m_spacing(spacing),
      m_rowOverhang(rowOverhang), m_resizeTimer(new QTimer(this))
{
    m_resizeTimer->setSingleShot(true);
    m_resizeTimer->setInterval(kResizeDelayMs);
    connect(m_resizeTimer, &QTimer::timeout, this, &KeyedRowList::resizeContent);

    setFrameShape(QFrame::NoFrame);
    // The list sizes its content itself: as wide as the viewport (or as its header and rows
    // need), as tall as its rows.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    // The list grows at its bottom, mostly out of sight: growing repaints only what comes into
    // view, not every row on screen.
    m_content->setAttribute(Qt::WA_StaticContents);
    m_content->setObjectName(QStringLiteral("keyedRowListContent"));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &KeyedRowList::place);
}

void KeyedRowList::setHeader(QWidget *header)
{
    delete m_header;
    m_header = header;
    if (m_header) {
        m_header->setParent(m_content);
        m_header->show();
    }
    place();
}

void KeyedRowList::setMinimumContentWidth(int width)
{
    m_minimumContentWidth = width;
    place();
}

void KeyedRowList::setRows(const std::vector<std::string_view> &keys, const std::function<QWidget *(std::size_t)> &make,
                           const std::function<void(QWidget *, std::size_t)> &refresh)
{
    // The keys that stand in the same order at both ends are kept as they are; only the run
    // between them is matched by key, so adding or dropping one row does not hash the list.
    std::size_t head = 0;
    while (head < keys.size() && head < m_rows.size() && keys[head] == m_rows[head].key)
        ++head;
    std::size_t tail = 0;
    while (tail < keys.size() - head && tail < m_rows.size() - head
           && keys[keys.size() - 1 - tail] == m_rows[m_rows.size() - 1 - tail].key)
        ++tail;

    // The widgets of the old run, ready to be taken over; a key shown twice queues both.
    std::unordered_multimap<std::string_view, QWidget *> spare;
    const std::size_t oldEnd = m_rows.size() - tail;
    spare.reserve(oldEnd - head);
    for (std::size_t index = oldEnd; index-- > head;)
        spare.emplace(m_rows[index].key, m_rows[index].widget);

    std::vector<RowEntry> rows;
    rows.reserve(keys.size());
    for (std::size_t index = 0; index < keys.size(); ++index) {
        QWidget *widget = nullptr;
        if (index < head) {
            widget = m_rows[index].widget;
        } else if (index >= keys.size() - tail) {
            widget = m_rows[m_rows.size() - (keys.size() - index)].widget;
        } else if (const auto found = spare.find(keys[index]); found != spare.end()) {
            widget = found->second;
            spare.erase(found);
        }
        if (widget) {
            if (refresh)
                refresh(widget, index);
        } else {
            widget = make(index);
            widget->setParent(m_content);
        }
        rows.push_back({std::string(keys[index]), widget});
    }
    for (const auto &[key, gone] : spare)
        delete gone;
    m_rows = std::move(rows);
    place();
}

std::vector<QWidget *> KeyedRowList::rows() const
{
    std::vector<QWidget *> widgets;
    widgets.reserve(m_rows.size());
    for (const RowEntry &row : m_rows)
        widgets.push_back(row.widget);
    return widgets;
}

QWidget *KeyedRowList::row(std::string_view key) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](const RowEntry &row) { return row.key == key; });
    return found == m_rows.end() ? nullptr : found->widget;
}

bool KeyedRowList::viewportEvent(QEvent *event)
{
    // The viewport narrows when the scroll bar appears: the rows follow its width.
    if (event->type() == QEvent::Resize)
        place();
    return QScrollArea::viewportEvent(event);
}

KeyedRowList::Across KeyedRowList::across() const
{
    const int viewportWidth = viewport()->width();
    const int sides = m_padding.left() + m_padding.right();
    const int innerMinimum = std::max(0, m_minimumContentWidth - sides);
    // A narrow viewport takes the side padding first, from both sides alike, so the rows stay
    // whole on screen; only below the header's and rows' own width does the list scroll sideways.
    const int room = std::clamp(viewportWidth - innerMinimum, 0, sides);
    const int left = sides > 0 ? room * m_padding.left() / sides : 0;
    return {left, room - left, std::max(viewportWidth, innerMinimum + room)};
}

void KeyedRowList::placeRow(QWidget *widget, int left, int top, int width, int bandTop, int bandBottom)
{
    const int height = heightOf(widget);
    const QRect geometry(-m_rowOverhang.left() + left, top - m_rowOverhang.top(),
                         width + m_rowOverhang.left() + m_rowOverhang.right(), height);
    const bool inBand = geometry.bottom() >= bandTop && geometry.top() <= bandBottom;
    // A row far out of sight is hidden first, so moving it costs nothing; only a row whose
    // place changed is touched, so an appended row moves nothing else.
    if (!inBand && !widget->isHidden())
        widget->hide();
    if (widget->geometry() != geometry)
        widget->setGeometry(geometry);
    if (inBand && widget->isHidden())
        widget->show();
}

void KeyedRowList::place()
{
    const Across sides = across();
    const int innerWidth = std::max(0, sides.width - sides.left - sides.right);
    int y = m_padding.top();
    bool first = true;
    if (m_header) {
        const int height = heightOf(m_header);
        const QRect geometry(sides.left, y, innerWidth, height);
        if (m_header->geometry() != geometry)
            m_header->setGeometry(geometry);
        y += height;
        first = false;
    }
    // The rows shown: those within a viewport's height of the visible part; the others wait
    // hidden until a scroll brings them near.
    const int visibleTop = -m_content->y();
    const int reach = viewport()->height();
    const int bandTop = visibleTop - reach;
    const int bandBottom = visibleTop + 2 * reach;
    const int overhangHeight = m_rowOverhang.top() + m_rowOverhang.bottom();
    for (const RowEntry &row : m_rows) {
        if (!first)
            y += m_spacing;
        first = false;
        placeRow(row.widget, sides.left, y, innerWidth, bandTop, bandBottom);
        y += heightOf(row.widget) - overhangHeight;
    }
    m_contentHeight = y + m_padding.bottom();
    // A new width is taken at once, the rows already stand at it, and so is a lower height (a
    // viewport that lost height to the sideways scroll bar must not get a vertical one for a
    // frame); a list that grows waits for the frame.
    const int height = std::max(m_contentHeight, viewport()->height());
    if (m_content->width() != sides.width || m_content->height() > height)
        resizeContent();
    else if (m_content->height() != height && !m_resizeTimer->isActive())
        m_resizeTimer->start();
}

void KeyedRowList::resizeContent()
{
    m_resizeTimer->stop();
    const QSize size(across().width, std::max(m_contentHeight, viewport()->height()));
    if (m_content->size() != size)
        m_content->resize(size);
}
