// Times the checkout's hot paths through the program's own code, on a database
// filled by "talvo-db seed --sales N":
//   checkout-bench DATABASE LABEL
// prints one line: LABEL and the median and 99th percentile, in milliseconds, of
// the scan path, the sale-number path, the validation of a five-sale basket and
// a bare durable commit through the same connection (one row updated,
// committed: the limit of a validation); the validation's median over the
// commit's; then what one validation costs, on average: statements run,
// answers awaited from the server (round trips), commits, transactions the server
// started (every connection's), link hashes computed, pages the server wrote
// (and for a bare commit), and the time of one hash in microseconds.

#include "bench/bench_support.h"
#include "core/checkout/basket.h"
#include "core/checkout/sale_lookup.h"
#include "core/checkout/validation.h"
#include "core/record/money_record.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: checkout-bench DATABASE LABEL\n";
        return 2;
    }
    QTextStream out(stdout);
    try {
        Database &db = openBenchDatabase(args[1]);
        const Rows open = db.select("select CODE_BRRE, N_VENT from VENT_COMTPOI_CODEBARRE where VALIDE is null");
        if (open.size() < 600)
            throw AppError("the database holds too few open counter sales");
        // Without our indexes a lookup reads the whole table: fewer runs then.
        const int runs = db.select("select count(*) from RDB$INDICES where RDB$INDEX_NAME starting with 'IX_'")
                             .first()
                             .value(0)
                             .toInt()
            ? 300
            : 5;
        QRandomGenerator random(7);
        const auto pick = [&] { return open.at(random.bounded(int(open.size()))); };

        // The warm-up reads the pages a station would have read by then.
        for (int i = 0; i < 20; ++i)
            openSalesByBarcode(pick().value(0).toString());

        // What follows a lookup at the checkout: the sale enters the basket, its lines are read.
        const auto addAndShowLines = [](const Rows &sales) {
            Basket basket;
            const int row = basket.add(sales.first(), sales.first().value("CODE_BRRE").toString());
            const BasketRow &added = basket.rows().at(row);
            saleLines(added.N_vent, added.Date_Vente, added.code_barre);
        };
        const Figures scan
            = timeRuns(runs, [&](int) { addAndShowLines(openSalesByBarcode(pick().value(0).toString())); });
        const Figures number
            = timeRuns(runs, [&](int) { addAndShowLines(openSalesByNumber(pick().value(1).toDouble())); });
        // Each validation takes five sales of the pool, in order: none is taken twice.
        const Rows pool = db.select("select * from VENT_COMTPOI_CODEBARRE where VALIDE is null order by CLE_AUTO_VENT");
        const int validations = std::min<int>(runs, int(pool.size() / 5));
        const qint64 pagesBeforeCommits = pagesWritten();
        const Figures commit = timeBareCommits(validations);
        const qint64 pagesBeforeValidations = pagesWritten();
        const qint64 transactionsBefore = transactionsStarted();
        const Database::Usage usageBefore = db.usage();
        const qint64 answersBefore = answersReceived();
        const qint64 hashesBefore = MoneyRecord::hashesComputed();
        const Figures validation = timeRuns(validations, [&](int run) {
            Basket basket;
            for (int i = 0; i < 5; ++i)
                basket.add(pool.at(run * 5 + i), pool.at(run * 5 + i).value("CODE_BRRE").toString());
            validateBasket(basket.rows(), 0, basket.total());
        });
        const auto each = [&](qint64 count) { return QString::number(double(count) / validations, 'f', 2); };
        const QStringList breakdown { each(db.usage().statements - usageBefore.statements),
            each(answersReceived() - answersBefore), each(db.usage().commits - usageBefore.commits),
            each(transactionsStarted() - transactionsBefore - 1), // less the reading's own
            each(MoneyRecord::hashesComputed() - hashesBefore), each(pagesWritten() - pagesBeforeValidations),
            each(pagesBeforeValidations - pagesBeforeCommits) };
        // One hash of a five-sale validation's link.
        const QString content = MoneyRecord::content(123456, QDateTime::currentDateTime(), MoneyRecord::validation,
            QStringLiteral("CAISSE-1"), 1, 98765, Amount(12345),
            QStringLiteral(
                "remise=0.00;net=123.45;ventes=10001:24.69,10002:24.69,10003:24.69,10004:24.69,10005:24.69"));
        const Figures hash = timeRuns(1000, [&](int) { MoneyRecord::linkHash(MoneyRecord::firstPrevious, content); });
        out << tableRow(args[2], { scan, number, validation, commit },
            QStringList { QString::number(validation.median / commit.median, 'f', 2) } + breakdown
                << QString::number(hash.median * 1000, 'f', 1));
    } catch (const AppError &error) {
        QTextStream(stderr) << error.outcome().technical() << "\n";
        return 1;
    }
    return 0;
}
