// Any bytes as the server's update listing: read, with every item's date,
// count and file name checked as the update run does.
#include "DrinkDocument.h"
#include "RuntimeError.h"
#include "UpdateListing.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XmlDocument doc;
    try {
        doc.loadXml(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        for (const ListingItem& item : ReadUpdateListing(doc)) {
            (void)ParseReleaseDate(item.date);
            (void)ParseLastUpdate(item.date);
            (void)IsPlainFileName(item.file);
            (void)CountText(item.count);
            if (const std::optional<QDate> d = ParseLastUpdate(item.date)) (void)ExchangeDateText(*d);
        }
    } catch (const RuntimeError&) {
    }
    return 0;
}
