// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/einvoice/EInvoiceImport.h"

#include "core/ledger/Period.h"
#include "core/store/LedgerDatabase.h"
#include "core/util/Clock.h"
#include "core/util/Exception.h"
#include "core/util/Numbers.h"
#include "core/util/TypedDate.h"
#include "core/util/UserText.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <limits>

namespace EInvoiceImport {

namespace {
// The first characters of a text, counted as the database counts them.
QString leftCharacters(const QString &text, int count)
{
    // toUcs4 gives one element per code point, so a character outside the basic plane, which
    // QString holds as two units, counts once and is never cut in half; a count past the end keeps
    // the whole text.
    const QList<uint> ucs4 = text.toUcs4();
    return QString::fromUcs4(
        reinterpret_cast<const char32_t *>(ucs4.constData()), std::min<qsizetype>(count, ucs4.size()));
}
}

QString summary(const EInvoiceFile::Invoice &invoice, int width)
{
    // Allowance and discount lines (negative cents) and nameless items stay out of the summary; an
    // item of zero cents with a name is kept.
    QStringList items;
    for (const EInvoiceFile::Item &i : invoice.items)
        if (i.cents >= 0 && !i.name.isEmpty())
            items << i.name;
    QString text = invoice.sellerName;
    if (!items.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("：")) + items.join(QStringLiteral("、"));
    // The cut keeps width − 1 characters and adds the ellipsis, so the result is exactly width
    // long: width 5 and a text of 7 give 4 characters and "…". A width of 0 or less leaves the
    // text whole.
    if (width > 0 && LedgerDatabase::textLength(text) > width)
        text = leftCharacters(text, width - 1) + QStringLiteral("…");
    return text;
}

CsvImport::Plan plan(const QString &connection, const EInvoiceFile::Content &content, const Options &options,
    const CsvImport::Progress &progress)
{
    // Only invoices are counted. During the loop, lines.size() equals the invoices handled so far,
    // so it serves as done.
    const qint64 total = content.invoices.size();
    // A false from progress throws here, so a stopped check returns no plan at all.
    const auto goOn = [&](qint64 done) {
        if (progress && !progress(done, total))
            throw CsvImport::Cancelled(QCoreApplication::translate("EInvoiceImport", "已停止檢查發票。"));
    };
    goOn(0);
    const QStringList tables = LedgerDatabase::tableList(connection);
    const QSet<QString> imported = CsvImport::importedInvoices(connection);
    auto summaryWidthOf = CsvImport::summaryWidths(connection, tables);
    QSet<QString> seen;

    QList<CsvImport::Line> lines;
    lines.reserve(content.invoices.size() + content.orphans.size());
    for (const EInvoiceFile::Invoice &inv : content.invoices) {
        // Progress is asked once per 1024 lines, not on every invoice.
        if (!lines.isEmpty() && lines.size() % 1024 == 0)
            goOn(lines.size());
        CsvImport::Line line;
        line.line = inv.line;
        line.source = inv.source;
        line.invoice = inv.number;
        const auto refuse = [&](const QString &reason) {
            line.outcome = CsvImport::Outcome::Refused;
            line.reason = reason;
        };
        // Rules match against the seller and every item name, allowance lines included, joined by
        // spaces.
        QStringList subject { inv.sellerName };
        for (const EInvoiceFile::Item &i : inv.items)
            subject << i.name;
        line.ruleSubject = subject.join(u' ');
        line.ruleHint = inv.sellerName;
        const auto amount = EInvoiceFile::amount(inv);
        // The order decides the reason: a voided invoice is skipped even when its number, date or
        // amount is bad. Each later test runs only when the earlier ones passed.
        if (inv.voided()) {
            line.outcome = CsvImport::Outcome::Skipped;
            line.reason = QCoreApplication::translate("EInvoiceImport", "作廢的發票");
        } else if (inv.number.isEmpty()) {
            refuse(QCoreApplication::translate("EInvoiceImport", "沒有發票號碼。"));
        } else if (!inv.date.isValid()) {
            refuse(QCoreApplication::translate("EInvoiceImport", "發票日期「%1」不是可讀的日期。")
                       .arg(shortInput(inv.dateText)));
        } else if (const QString outside = Period::entryDateError(inv.dateText, inv.date, today());
                   !outside.isEmpty()) {
            refuse(outside);
        } else if (!amount) {
            // A number too long to hold is named as such, with the limit.
            refuse(Numbers::readDecimal(inv.totalText.trimmed())
                    ? QCoreApplication::translate("EInvoiceImport", "金額「%1」太大：一筆最多 %2 元。")
                          .arg(shortInput(inv.totalText), Numbers::grouped(std::numeric_limits<int>::max()))
                    : QCoreApplication::translate("EInvoiceImport", "金額「%1」不是可讀的數字。")
                          .arg(shortInput(inv.totalText)));
        } else if (amount->dollars <= 0) {
            // When the allowance is what brought the amount to zero or below, the message names
            // the allowance, not the amount.
            refuse(amount->allowance > 0
                    ? QCoreApplication::translate("EInvoiceImport", "折讓 %1 元後已沒有金額。").arg(amount->allowance)
                    : QCoreApplication::translate("EInvoiceImport", "金額 %1 元不是正數。").arg(amount->dollars));
        } else {
            // Each invoice becomes one expense of quantity 1 at its whole-dollar amount, so its
            // total is the invoice amount.
            EntryRecord::Input input;
            input.date = TypedDate::iso(inv.date);
            input.type = QStringLiteral("支出");
            input.name = options.defaultName;
            input.method = options.method;
            // The matched rule's name replaces the default. Its method replaces options.method
            // only when the rule gives one.
            if (const Rules::Rule *rule = Rules::match(options.rules, line.ruleSubject)) {
                input.name = rule->name;
                if (!rule->method.isEmpty())
                    input.method = rule->method;
                line.rule = Rules::label(*rule);
            }
            input.amount = QString::number(amount->dollars);
            input.quantity = QStringLiteral("1");
            line.monthTable = LedgerDatabase::monthTableName(inv.date);
            // The summary width is looked up per month table, since tables can hold different
            // widths.
            input.summary = summary(inv, summaryWidthOf(line.monthTable));
            // A number imported before wins over a repeat within the file. The first copy in the
            // file is not marked; only later ones are.
            const QString duplicate = imported.contains(inv.number)
                ? QCoreApplication::translate("EInvoiceImport", "這張發票已經匯入過。")
                : seen.contains(inv.number) ? QCoreApplication::translate("EInvoiceImport", "檔案中已有同一張發票。")
                                            : QString();
            // Recorded before check runs, so a later copy of this number is a duplicate even when
            // this one is refused.
            seen << inv.number;
            try {
                // A duplicate shows what it would add (date, shop, amount), so the user sees which invoice it is.
                line.values = EntryRecord::check(input, summaryWidthOf(line.monthTable));
                line.outcome = CsvImport::Outcome::Add;
                if (amount->allowance > 0)
                    line.reason
                        = QCoreApplication::translate("EInvoiceImport", "已扣除折讓 %1 元").arg(amount->allowance);
                // An unknown status replaces both the Add outcome and the allowance reason.
                if (inv.unknownStatus()) {
                    line.outcome = CsvImport::Outcome::UnknownStatus;
                    line.reason = inv.status.isEmpty()
                        ? QCoreApplication::translate(
                            "EInvoiceImport", "發票狀態是空的，不知道是否已退貨或註銷；勾選才會匯入。")
                        : QCoreApplication::translate("EInvoiceImport", "發票狀態「%1」不是開立或作廢；勾選才會匯入。")
                              .arg(shortInput(inv.status));
                }
            } catch (const Exception &e) {
                // Width and range errors from check refuse the invoice, keeping the message.
                refuse(e.message());
            }
            // Duplicate overrides whatever the try block set, Refused included, while the values
            // from check stay for the preview.
            if (!duplicate.isEmpty()) {
                line.outcome = CsvImport::Outcome::Duplicate;
                line.reason = duplicate;
            }
        }
        lines << std::move(line);
    }
    // Orphans keep the default outcome of a Line and only carry the parser's reason.
    for (const EInvoiceFile::Orphan &o : content.orphans) {
        CsvImport::Line line;
        line.line = o.line;
        line.source = o.source;
        line.reason = o.reason;
        lines << std::move(line);
    }
    // Sorting by file line puts orphans among the invoices. Being stable, it keeps lines with
    // equal numbers in the order they were added.
    std::stable_sort(lines.begin(), lines.end(),
        [](const CsvImport::Line &a, const CsvImport::Line &b) { return a.line < b.line; });
    CsvImport::Plan p;
    for (CsvImport::Line &line : lines)
        p.add(std::move(line));
    // The last report's answer is ignored: the work is already done.
    if (progress)
        progress(total, total);
    return p;
}

}
