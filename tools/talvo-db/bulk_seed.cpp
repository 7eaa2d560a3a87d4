#include "tools/talvo-db/bulk_seed.h"

#include "core/data/database.h"
#include "tools/talvo-db/seed_sql.h"

#include <QDateTime>

namespace {

// One batch of counter sales, keys FIRST_KEY..LAST_KEY. Barcodes are "21" and the
// key on ten digits, with their EAN-13 check digit. 400 sales a day, numbered
// from 1 each day, going back from TODAY_END; ticket numbers follow the keys.
// Variables in the INSERTs are written :"NAME": Firebird wants the colon there,
// and the quotes keep Qt from taking them for parameters of its own.
const int batchSize = 20000;
const int openSales = 1000;

} // namespace

void seedBulkSales(int sales, const std::function<void(int, int)> &progress)
{
    Database &db = Database::instance();
    db.execute(SeedSql::benchCashier);
    const QDateTime todayEnd(QDate::currentDate(), QTime(20, 0));
    const int openFrom = std::max(1, sales - openSales + 1);
    for (int first = 1; first <= sales; first += batchSize) {
        const int last = std::min(sales, first + batchSize - 1);
        // The block's inputs are markers, given in order.
        db.execute(
            SeedSql::fillBatch, { { "", first }, { "", last }, { "", openFrom }, { "", sales }, { "", todayEnd } });
        progress(last, sales);
    }
}
