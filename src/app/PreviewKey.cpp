/*
 * Hashes every field of a preview key, including the optional paper, to match its field-wise
 * equality.
 */
#include "app/PreviewKey.h"

#include "model/RecordHash.h"

size_t qHash(const PreviewKey& key, size_t seed)
{
    seed = qHashMulti(seed, key.asset, key.adjustments, key.preset, key.roll);
    seed = hashOptional(key.paper, seed);
    return qHashMulti(seed, key.proof, key.profile, key.dpi);
}
