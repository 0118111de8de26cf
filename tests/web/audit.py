"""axe-core (pinned in tests/web/package.json, installed by the test
command) run in the page as it stands: WCAG 2.0, 2.1 and 2.2 at levels A and
AA, and axe's best practices."""

import json
import pathlib

AXE = pathlib.Path(__file__).resolve().parent / "node_modules" / "axe-core" / "axe.min.js"
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"]

RUN = """
return axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}, resultTypes: ['violations', 'incomplete']})
  .then((results) => JSON.stringify({
    violations: results.violations.map((r) => ({id: r.id, impact: r.impact,
                                                nodes: r.nodes.map((n) => n.target.join(' '))})),
    incomplete: results.incomplete.map((r) => ({id: r.id, nodes: r.nodes.map((n) => n.target.join(' ') + ': '
      + n.any.concat(n.all, n.none).map((c) => c.message).join('; '))}))}))
  .catch((error) => JSON.stringify({error: String(error)}));
"""


def audit(page):
    """What axe finds in the page now: its violations and what it could not
    decide (for example text over a picture, whose contrast it cannot read)."""
    if not page.run("return typeof axe === 'object'"):
        page.run(AXE.read_text())
    found = json.loads(page.run(RUN, TAGS))
    if "error" in found:
        raise RuntimeError(f"axe failed: {found['error']}")
    return found
