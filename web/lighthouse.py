#!/usr/bin/python3
"""make web-lighthouse: Lighthouse (12.2.3, pinned in web/lighthouse/, from
npm) on the web build, served compressed by web/serve.py, in Debian's
Chromium; prints the four scores, mobile (a phone on slow 4G at CPU x4,
Lighthouse's default) and desktop, and the reports' paths.

usage: lighthouse.py BUILD_WEB_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import serve  # noqa: E402

TOOL = os.path.join(HERE, "lighthouse")
CLI = os.path.join(TOOL, "node_modules", "lighthouse", "cli", "index.js")
CATEGORIES = ["performance", "accessibility", "best-practices", "seo"]
FLAGS = "--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader --disable-dev-shm-usage"


def install():
    """The pinned Lighthouse, once, from the lock file; never a browser."""
    if not os.path.exists(CLI):
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=TOOL, check=True,
                       env={**os.environ, "PUPPETEER_SKIP_DOWNLOAD": "1"})


def run(url, preset, out_dir):
    report = os.path.join(out_dir, f"lighthouse-{preset}.json")
    flags = FLAGS + (" --no-sandbox" if os.geteuid() == 0 else "")
    command = ["node", CLI, url, "--quiet", "--output=json", f"--output-path={report}",
               f"--chrome-flags={flags}", "--only-categories=" + ",".join(CATEGORIES)]
    if preset == "desktop":
        command.append("--preset=desktop")
    chromium = shutil.which("chromium") or "/usr/bin/chromium"
    with tempfile.TemporaryDirectory(prefix="cratestack-lighthouse-") as home:
        # Lighthouse's Chromium gets a fresh profile of its own; HOME keeps
        # its other files out of the user's.
        subprocess.run(command, check=True, env={**os.environ, "CHROME_PATH": chromium, "HOME": home})
    with open(report) as f:
        result = json.load(f)
    if "runtimeError" in result or any(result["categories"][c]["score"] is None for c in CATEGORIES):
        error = result.get("runtimeError", {})
        raise SystemExit(f"web-lighthouse: the {preset} run gave no scores: "
                         f"{error.get('code', '?')}: {error.get('message', 'a category without a score')}")
    return {c: round(result["categories"][c]["score"] * 100) for c in CATEGORIES}, result, report


def main():
    site = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    if not os.path.exists(os.path.join(site, "index.html")):
        print(f"web-lighthouse: no web build in {site}; run make web")
        return 1
    install()
    server = serve.start(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    out_dir = os.path.join(site, "lighthouse")
    os.makedirs(out_dir, exist_ok=True)
    for preset in ("mobile", "desktop"):
        scores, result, report = run(url, preset, out_dir)
        audits = result["audits"]
        timing = ", ".join(f"{name} {audits[key]['displayValue']}" for name, key in
                           (("FCP", "first-contentful-paint"), ("LCP", "largest-contentful-paint"),
                            ("TBT", "total-blocking-time")) if key in audits)
        print(f"Lighthouse {result['lighthouseVersion']} {preset}: " +
              ", ".join(f"{c} {scores[c]}" for c in CATEGORIES) + f"  ({timing}; {report})", flush=True)
        for category in CATEGORIES:
            failing = [a["id"] for a in (audits[r["id"]] for r in result["categories"][category]["auditRefs"])
                       if a.get("score") is not None and a["score"] < 0.9 and a.get("scoreDisplayMode") in ("binary", "numeric", "metricSavings")
                       and r_weight(result, category, a["id"])]
            if failing and category != "performance":
                print(f"  {category}: below 90 on {', '.join(failing)}")
    server.shutdown()
    return 0


def r_weight(result, category, audit_id):
    return next((r["weight"] for r in result["categories"][category]["auditRefs"] if r["id"] == audit_id), 0) > 0


if __name__ == "__main__":
    sys.exit(main())
