// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main/TotalsStrip.h"

#include "gui/widgets/WindowLayout.h"
#include "ui_TotalsStrip.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace {
// The strip keeps this much free at its right end, as designed.
constexpr int kRightMargin = 6;

// The largest size, up to the design font's, at which text fits width.
QFont fittedFont(const QFont &design, const QString &text, int width)
{
    QFont font = design;
    int pixels = QFontInfo(design).pixelSize();
    while (pixels > 1 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(--pixels);
    return font;
}

// The room a label keeps beside its text: a framed label with no indent set
// indents by half an "x", which a box measured by its text alone lacks.
int indentOf(const QLabel *label, const QFont &font)
{
    if (label->indent() >= 0)
        return label->indent();
    return label->frameWidth() > 0 ? QFontMetrics(font).horizontalAdvance(u'x') / 2 : 0;
}

// A caption's text as a screen reader says it before the value: "本月支出：".
QString spoken(const QLabel *caption, const QString &value)
{
    return caption->text() + value;
}
}

TotalsStrip::TotalsStrip(QWidget *parent) : QFrame(parent), ui(std::make_unique<Ui::TotalsStrip>())
{
    ui->setupUi(this);
    m_captions = { ui->databaseLabel, ui->incomeLabel, ui->expenseLabel, ui->cashLabel, ui->creditCardLabel,
        ui->balanceLabel };
    m_values
        = { ui->databaseName, ui->incomeTotal, ui->expenseTotal, ui->cashTotal, ui->creditCardTotal, ui->balanceTotal };
    m_font = m_values.first()->font();
    m_designWidth = m_values.first()->width();
    // A caption keeps its designed width unless its words need more (English
    // ones do); the value boxes give way.
    for (QLabel *caption : m_captions) {
        const int needed = caption->fontMetrics().horizontalAdvance(caption->text()) + caption->width()
            - caption->contentsRect().width();
        caption->resize(std::max(caption->width(), needed), caption->height());
    }
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        m_texts << m_values[i]->text();
        m_captions[i]->setBuddy(m_values[i]);
        m_values[i]->setAccessibleName(spoken(m_captions[i], m_texts[i]));
    }
}

TotalsStrip::~TotalsStrip() = default;

void TotalsStrip::setDatabaseName(const QString &name)
{
    m_named = true;
    setValue(0, name);
    m_values[0]->setToolTip(name);
}

QString TotalsStrip::databaseName() const
{
    return m_texts[0];
}

void TotalsStrip::setTotals(const MonthTotals &t)
{
    const qint64 figures[] = { t.income, t.expense, t.cash, t.creditCard, t.surplus() };
    for (int i = 0; i < 5; ++i)
        setValue(i + 1, QString::number(figures[i]));
}

void TotalsStrip::showNoLedger()
{
    // The designer's sample texts are no figures of any book.
    if (!m_named)
        setValue(0, QString());
    for (int i = 1; i < m_values.size(); ++i)
        setValue(i, QString());
}

void TotalsStrip::setValue(int index, const QString &text)
{
    m_texts[index] = text;
    m_values[index]->setText(text);
    m_values[index]->setAccessibleName(spoken(m_captions[index], text));
    layOut();
}

int TotalsStrip::neededWidth(int index) const
{
    const QLabel *box = m_values[index];
    const int frame = box->width() - box->contentsRect().width();
    // One pixel each side, so a figure never touches the sunken frame.
    return QFontMetrics(m_font).horizontalAdvance(m_texts[index]) + indentOf(box, m_font) + frame + 2;
}

void TotalsStrip::layOut()
{
    int room = width() - kRightMargin;
    for (const QLabel *caption : m_captions)
        room -= caption->width();
    QList<int> needed;
    for (qsizetype i = 0; i < m_values.size(); ++i)
        needed << neededWidth(int(i));
    const QList<int> widths = totalsBoxWidths(room, m_designWidth, needed);

    int x = m_captions.first()->x();
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        QLabel *caption = m_captions[i];
        QLabel *box = m_values[i];
        caption->move(x, caption->y());
        x += caption->width();
        box->setGeometry(x, box->y(), widths[i], box->height());
        x += widths[i];
        const int inside = box->contentsRect().width() - indentOf(box, m_font) - 2;
        if (i == 0) {
            box->setText(QFontMetrics(m_font).elidedText(m_texts[i], Qt::ElideRight, inside));
        } else {
            box->setFont(fittedFont(m_font, m_texts[i], inside));
        }
    }
}
