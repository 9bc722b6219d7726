/*
 * Alternates two steps until the sink is out of reach: a breadth-first search levels the nodes by
 * their distance from the source, then depth-first pushes send flow along arcs that climb exactly
 * one level. Running uses up the arcs' capacities, so a network wanted for two runs must be copied
 * first.
 */
#include "engine/MaxFlow.h"

#include <algorithm>
#include <climits>

CMaxFlow::CMaxFlow(int nodes)
    : m_out(static_cast<std::size_t>(nodes))
    , m_level(static_cast<std::size_t>(nodes), -1)
    , m_next(static_cast<std::size_t>(nodes), 0)
{
}

void CMaxFlow::AddArc(int from, int to, int capacity)
{
    // The two arcs of a pair must be appended together, the first at an even index, so that a ^ 1
    // turns 6 into 7 and 7 into 6.
    m_out[static_cast<std::size_t>(from)].push_back(static_cast<int>(m_arcs.size()));
    m_arcs.push_back({to, capacity});
    m_out[static_cast<std::size_t>(to)].push_back(static_cast<int>(m_arcs.size()));
    m_arcs.push_back({from, 0});
}

bool CMaxFlow::Levels(int source, int sink)
{
    std::fill(m_level.begin(), m_level.end(), -1);
    std::vector<int> queue {source};
    m_level[static_cast<std::size_t>(source)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int node = queue[head];
        for (int a : m_out[static_cast<std::size_t>(node)]) {
            const SArc& arc = m_arcs[static_cast<std::size_t>(a)];
            if (arc.capacity > 0 && m_level[static_cast<std::size_t>(arc.to)] < 0) {
                m_level[static_cast<std::size_t>(arc.to)] = m_level[static_cast<std::size_t>(node)] + 1;
                queue.push_back(arc.to);
            }
        }
    }
    return m_level[static_cast<std::size_t>(sink)] >= 0;
}

int CMaxFlow::Push(int node, int sink, int limit)
{
    if (node == sink)
        return limit;
    auto& next = m_next[static_cast<std::size_t>(node)];
    const auto& out = m_out[static_cast<std::size_t>(node)];
    // The position is a reference into m_next: dead arcs stay skipped until the next levelling,
    // while a push that succeeds returns before the increment and leaves its arc to be tried
    // again.
    for (; next < out.size(); ++next) {
        const int a = out[next];
        SArc& arc = m_arcs[static_cast<std::size_t>(a)];
        if (arc.capacity <= 0
            || m_level[static_cast<std::size_t>(arc.to)] != m_level[static_cast<std::size_t>(node)] + 1)
            continue;
        const int pushed = Push(arc.to, sink, std::min(limit, arc.capacity));
        if (pushed > 0) {
            arc.capacity -= pushed;
            // Capacity given back here lets a later path undo this choice.
            m_arcs[static_cast<std::size_t>(a ^ 1)].capacity += pushed;
            return pushed;
        }
    }
    return 0;
}

int CMaxFlow::Run(int source, int sink)
{
    int flow = 0;
    while (Levels(source, sink)) {
        std::fill(m_next.begin(), m_next.end(), 0);
        while (const int pushed = Push(source, sink, INT_MAX))
            flow += pushed;
    }
    // The last search leaves the source's side of a smallest cut levelled.
    return flow;
}
