#pragma once

#include <QMargins>
#include <QScrollArea>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QTimer;

// A vertically scrolling column of a header and rows, `spacing` apart inside `padding`, as wide
// as the viewport; the header scrolls with the rows. A viewport narrower than the minimum
// content width takes the side padding first, evenly, and only below the width the header and
// rows need themselves scrolls sideways, so a row is always whole or reachable. Each row stands
// for a key: a list that grows or is re-ordered keeps the widgets of the keys it still holds
// and only moves them, so a long list is never rebuilt, and a row added or dropped in one
// place costs little more than that row. Rows are placed directly, without a layout pass over
// the whole list; only the rows within a viewport's height of the visible part are shown, the
// others wait hidden (and cost nothing to move) until a scroll brings them near. The scroll
// range follows the list's height at most once a frame, so a list that grows by a row per
// event does not redraw its scroll bar for each. A row may be larger than its slot by
// `rowOverhang` on each side (room it draws into). Draws no background of its own. Main
// thread.
class KeyedRowList : public QScrollArea
{
    Q_OBJECT

public:
    KeyedRowList(const QMargins &padding, int spacing, const QMargins &rowOverhang = {}, QWidget *parent = nullptr);

    // The widget above the rows, at its size hint's height; the list takes it over.
    void setHeader(QWidget *header);
    QWidget *header() const { return m_header; }

    // The rows in display order, one per key. A key already shown keeps its widget, handed to
    // `refresh(row, index)` when given; a new key gets `make(index)`; a key no longer listed
    // loses its row. A key listed twice gets a second row. The keys are read during the call
    // only.
    void setRows(const std::vector<std::string_view> &keys, const std::function<QWidget *(std::size_t index)> &make,
                 const std::function<void(QWidget *row, std::size_t index)> &refresh = {});

    // One row per record, keyed by the record's `symbol`: a new one made as Row(record), a kept
    // one handed its record again through `show` (a record may bring new texts for its key).
    template <typename Row, typename Record>
    void setRecords(const std::vector<Record> &records, void (Row::*show)(const Record &));

    // The rows in display order.
    std::vector<QWidget *> rows() const;
    // The row of `key`; null when none.
    QWidget *row(std::string_view key) const;
    std::size_t rowCount() const { return m_rows.size(); }

    // The same, as the rows' own type.
    template <typename Row>
    std::vector<Row *> rowsOf() const;
    template <typename Row>
    Row *rowOf(std::string_view key) const
    {
        return static_cast<Row *>(row(key));
    }

    // The narrowest width at which the header and rows stand apart, the full padding included.
    void setMinimumContentWidth(int width);

protected:
    bool viewportEvent(QEvent *event) override;

private:
    struct RowEntry
    {
        std::string key;
        QWidget *widget;
    };

    // The side padding the viewport leaves room for and the content's width.
    struct Across
    {
        int left = 0;
        int right = 0;
        int width = 0;
    };
    Across across() const;
    void place();
    void placeRow(QWidget *widget, int left, int top, int width, int bandTop, int bandBottom);
    void resizeContent();

    QWidget *m_content;
    QMargins m_padding;
    int m_spacing;
    QMargins m_rowOverhang;
    int m_minimumContentWidth = 0;
    int m_contentHeight = 0;
    QTimer *m_resizeTimer;
    QWidget *m_header = nullptr;
    std::vector<RowEntry> m_rows;
};

template <typename Row, typename Record>
void KeyedRowList::setRecords(const std::vector<Record> &records, void (Row::*show)(const Record &))
{
    std::vector<std::string_view> keys;
    keys.reserve(records.size());
    for (const Record &record : records)
        keys.push_back(record.symbol);
    setRows(
        keys, [&records](std::size_t index) -> QWidget * { return new Row(records[index]); },
        [&records, show](QWidget *row, std::size_t index) { (static_cast<Row *>(row)->*show)(records[index]); });
}

template <typename Row>
std::vector<Row *> KeyedRowList::rowsOf() const
{
    std::vector<Row *> typed;
    typed.reserve(m_rows.size());
    for (const RowEntry &entry : m_rows)
        typed.push_back(static_cast<Row *>(entry.widget));
    return typed;
}
