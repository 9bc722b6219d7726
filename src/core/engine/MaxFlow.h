#pragma once

#include <vector>

// A maximum flow over a small network (Dinic's method), for the proofs that
// a school's periods cannot hold its lessons.
class CMaxFlow {
public:
    explicit CMaxFlow(int nodes);

    void AddArc(int from, int to, int capacity);
    // The largest flow from source to sink.
    int Run(int source, int sink);
    // After Run: whether a node is on the source's side of a smallest cut.
    bool OnSourceSide(int node) const { return m_level[static_cast<std::size_t>(node)] >= 0; }

private:
    struct SArc {
        int to;
        int capacity;
    };
    bool Levels(int source, int sink);
    int Push(int node, int sink, int limit);

    std::vector<SArc> m_arcs; // arc i and its reverse i ^ 1
    std::vector<std::vector<int>> m_out;
    std::vector<int> m_level;
    std::vector<std::size_t> m_next;
};
