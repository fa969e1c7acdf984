#!/usr/bin/env python3
"""Fails when the library graph written by `cmake --graphviz` has a cycle.

Usage: check-library-graph.py <graph.dot>
"""
import re
import sys


def read_graph(path):
    names, edges = {}, {}
    for line in open(path):
        node = re.match(r'\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"', line)
        if node:
            names[node.group(1)] = node.group(2)
        edge = re.match(r'\s*"(node\d+)"\s*->\s*"(node\d+)"', line)
        if edge:
            edges.setdefault(edge.group(1), []).append(edge.group(2))
    return names, edges


def find_cycle(names, edges):
    # Iterative depth-first search; a node met again while on the path closes a cycle.
    state = {}
    for start in names:
        if start in state:
            continue
        path, stack = [], [(start, iter(edges.get(start, ())))]
        state[start] = "open"
        path.append(start)
        while stack:
            node, successors = stack[-1]
            successor = next(successors, None)
            if successor is None:
                state[node] = "done"
                stack.pop()
                path.pop()
            elif state.get(successor) == "open":
                return path[path.index(successor):] + [successor]
            elif successor not in state:
                state[successor] = "open"
                path.append(successor)
                stack.append((successor, iter(edges.get(successor, ()))))
    return None


def main():
    names, edges = read_graph(sys.argv[1])
    if not names:
        print("no libraries in %s" % sys.argv[1])
        return 1
    cycle = find_cycle(names, edges)
    if cycle:
        print("library cycle: " + " -> ".join(names.get(node, node) for node in cycle))
        return 1
    print("%d targets, no cycle" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
