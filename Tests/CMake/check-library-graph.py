#!/usr/bin/env python3
"""Fails when the library graph written by `cmake --graphviz` has a cycle, or
when a library reaches one it must stay clear of.

Usage: check-library-graph.py <graph.dot> [--never FROM TO ...]

--never FROM TO: FROM must not link TO, directly or through other libraries
(the path is printed when it does). Both names must be in the graph, so a
renamed library cannot pass the check by going missing.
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


def find_path(edges, start, goal):
    # Breadth-first: the shortest chain of links from start to goal, or None.
    previous = {start: None}
    queue = [start]
    for node in queue:
        if node == goal:
            path = []
            while node is not None:
                path.append(node)
                node = previous[node]
            return path[::-1]
        for successor in edges.get(node, ()):
            if successor not in previous:
                previous[successor] = node
                queue.append(successor)
    return None


def parse_arguments(arguments):
    graph, forbidden = None, []
    i = 0
    while i < len(arguments):
        if arguments[i] == "--never" and i + 2 < len(arguments):
            forbidden.append((arguments[i + 1], arguments[i + 2]))
            i += 3
        elif graph is None and not arguments[i].startswith("--"):
            graph = arguments[i]
            i += 1
        else:
            raise SystemExit("usage: check-library-graph.py <graph.dot> [--never FROM TO ...]")
    if graph is None:
        raise SystemExit("usage: check-library-graph.py <graph.dot> [--never FROM TO ...]")
    return graph, forbidden


def main():
    graph, forbidden = parse_arguments(sys.argv[1:])
    names, edges = read_graph(graph)
    if not names:
        print("no libraries in %s" % graph)
        return 1
    nodes = {label: node for node, label in names.items()}
    failed = False
    for source, target in forbidden:
        missing = [name for name in (source, target) if name not in nodes]
        if missing:
            print("no library %s in the graph" % ", ".join(missing))
            failed = True
            continue
        path = find_path(edges, nodes[source], nodes[target])
        if path:
            print("library link: " + " -> ".join(names[node] for node in path))
            failed = True
    cycle = find_cycle(names, edges)
    if cycle:
        print("library cycle: " + " -> ".join(names.get(node, node) for node in cycle))
        failed = True
    if failed:
        return 1
    print("%d targets, no cycle, %d links kept apart" % (len(names), len(forbidden)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
