#include "solver/CardinalityEncoder.h"

#include "solver/FormulaSink.h"

#include <algorithm>

namespace {

// Lists no longer than this get an at-most-one as pairs of clauses.
constexpr std::size_t kPairwiseUpTo = 6;

} // namespace

CCardinalityEncoder::CCardinalityEncoder(IFormulaSink& sink)
    : m_sink(sink)
{
}

int CCardinalityEncoder::NewVar()
{
    return m_sink.NewVar();
}

void CCardinalityEncoder::Clause(const std::vector<int>& lits)
{
    m_sink.Clause(lits);
}

void CCardinalityEncoder::Clause(std::initializer_list<int> lits)
{
    m_sink.Clause(lits);
}

void CCardinalityEncoder::Require(const std::vector<int>& lits)
{
    if (m_guard.empty()) {
        Clause(lits);
        return;
    }
    std::vector<int> guarded = lits;
    guarded.insert(guarded.end(), m_guard.begin(), m_guard.end());
    Clause(guarded);
}

std::vector<int> CCardinalityEncoder::CountExactly(const std::vector<int>& lits, int limit)
{
    return Count(lits, limit, ECount::Exact);
}

std::vector<int> CCardinalityEncoder::CountAtLeast(const std::vector<int>& lits, int limit)
{
    return Count(lits, limit, ECount::AtLeast);
}

// A totalizer, cut at `limit` outputs.
std::vector<int> CCardinalityEncoder::Count(const std::vector<int>& lits, int limit, ECount kind)
{
    if (lits.size() <= 1 || limit <= 0)
        return lits.empty() || limit <= 0 ? std::vector<int> {} : lits;
    const auto half = static_cast<std::ptrdiff_t>(lits.size() / 2);
    const std::vector<int> a = Count(std::vector<int>(lits.begin(), lits.begin() + half), limit, kind);
    const std::vector<int> b = Count(std::vector<int>(lits.begin() + half, lits.end()), limit, kind);
    const int na = static_cast<int>(a.size());
    const int nb = static_cast<int>(b.size());
    const int nr = std::min(na + nb, limit);
    std::vector<int> r(static_cast<std::size_t>(nr));
    for (int& v : r)
        v = NewVar();
    auto at = [](const std::vector<int>& v, int k) { return v[static_cast<std::size_t>(k - 1)]; };
    std::vector<int> clause;
    for (int i = 0; i <= na; ++i)
        for (int j = 0; j <= nb; ++j) {
            // At least i in a and j in b: at least i + j in all.
            if (i + j >= 1) {
                clause.clear();
                if (i > 0)
                    clause.push_back(-at(a, i));
                if (j > 0)
                    clause.push_back(-at(b, j));
                clause.push_back(at(r, std::min(i + j, nr)));
                Clause(clause);
            }
            // At most i in a and j in b: at most i + j in all.
            if (kind == ECount::Exact && i + j + 1 <= nr) {
                clause.clear();
                if (i < na)
                    clause.push_back(at(a, i + 1));
                if (j < nb)
                    clause.push_back(at(b, j + 1));
                clause.push_back(-at(r, i + j + 1));
                Clause(clause);
            }
        }
    return r;
}

std::vector<int> CCardinalityEncoder::SumAtLeast(std::vector<std::vector<int>> parts, int limit)
{
    // Merged pairwise, only in the direction that carries "at least".
    while (parts.size() > 1) {
        std::vector<std::vector<int>> merged;
        for (std::size_t p = 0; p + 1 < parts.size(); p += 2) {
            const auto& a = parts[p];
            const auto& b = parts[p + 1];
            const int na = static_cast<int>(a.size());
            const int nb = static_cast<int>(b.size());
            std::vector<int> r(static_cast<std::size_t>(std::min(na + nb, limit)));
            for (int& v : r)
                v = NewVar();
            for (int i = 0; i <= na; ++i)
                for (int j = 0; j <= nb; ++j) {
                    if (i + j == 0)
                        continue;
                    std::vector<int> clause;
                    if (i > 0)
                        clause.push_back(-a[static_cast<std::size_t>(i - 1)]);
                    if (j > 0)
                        clause.push_back(-b[static_cast<std::size_t>(j - 1)]);
                    clause.push_back(r[static_cast<std::size_t>(std::min(i + j, limit) - 1)]);
                    Clause(clause);
                }
            merged.push_back(std::move(r));
        }
        if (parts.size() % 2 == 1)
            merged.push_back(std::move(parts.back()));
        parts = std::move(merged);
    }
    if (parts.empty())
        return {};
    if (static_cast<int>(parts[0].size()) > limit)
        parts[0].resize(static_cast<std::size_t>(limit)); // a lone part, longer than asked
    return parts[0];
}

void CCardinalityEncoder::AtMost(const std::vector<int>& lits, int most, int relax)
{
    if (static_cast<int>(lits.size()) <= most)
        return;
    if (relax != 0) {
        const std::vector<int> out = Count(lits, most + 2, ECount::AtLeast);
        Clause({-out[static_cast<std::size_t>(most)], relax});
        if (static_cast<int>(out.size()) > most + 1)
            Clause({-out[static_cast<std::size_t>(most + 1)]});
        return;
    }
    if (most == 0) {
        for (int lit : lits)
            Clause({-lit});
        return;
    }
    if (most == 1 && lits.size() <= kPairwiseUpTo) {
        for (std::size_t i = 0; i < lits.size(); ++i)
            for (std::size_t j = i + 1; j < lits.size(); ++j)
                Clause({-lits[i], -lits[j]});
        return;
    }
    if (most == 1) {
        // A ladder: seen[i] is true once one of the first i + 1 is.
        int seen = lits[0];
        for (std::size_t i = 1; i < lits.size(); ++i) {
            Clause({-seen, -lits[i]});
            if (i + 1 == lits.size())
                break;
            const int next = NewVar();
            Clause({-seen, next});
            Clause({-lits[i], next});
            seen = next;
        }
        return;
    }
    const std::vector<int> out = Count(lits, most + 1, ECount::AtLeast);
    Clause({-out[static_cast<std::size_t>(most)]});
}

void CCardinalityEncoder::LimitCount(const std::vector<int>& atLeast, int most, int relax)
{
    if (static_cast<int>(atLeast.size()) > most)
        Clause(relax != 0 ? std::vector<int> {-atLeast[static_cast<std::size_t>(most)], relax}
                          : std::vector<int> {-atLeast[static_cast<std::size_t>(most)]});
    if (relax != 0 && static_cast<int>(atLeast.size()) > most + 1)
        Clause({-atLeast[static_cast<std::size_t>(most + 1)]});
}

int CCardinalityEncoder::Exactly(const std::vector<int>& lits, int count, int relax)
{
    if (relax != 0 && count >= 1) {
        const std::vector<int> out = Count(lits, count + 1, ECount::Exact);
        const int n = static_cast<int>(out.size());
        auto at = [&](int k) { return out[static_cast<std::size_t>(k - 1)]; }; // at least k
        if (count - 1 > n) {
            Require({}); // no room even for one fewer
            return 0;
        }
        if (count >= 2)
            Require({at(count - 1)});
        if (n > count)
            Clause({-at(count + 1)});
        if (count > n) {
            Require({relax});
            return 0;
        }
        Require({at(count), relax});
        return -at(count);
    }
    if (count > static_cast<int>(lits.size())) {
        Require({}); // no room: the formula is false
        return 0;
    }
    if (count == 0) {
        AtMost(lits, 0);
        return 0;
    }
    if (count == 1) {
        Require(lits);
        AtMost(lits, 1);
        return 0;
    }
    const std::vector<int> out = Count(lits, count + 1, ECount::Exact);
    Require({out[static_cast<std::size_t>(count - 1)]});
    if (static_cast<int>(out.size()) > count)
        Clause({-out[static_cast<std::size_t>(count)]});
    return 0;
}
