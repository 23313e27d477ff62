// The page's worker: the program (flaron.js, inlined before this) runs here,
// so that a long study never holds up the page, and as many of them as the
// machine has cores share a long run's rows. Messages in: {id, words,
// inputs, files, also, views, parts}: the run of the words and the files'
// words (--plot NAME, ...), with the formats `also` ({csv: name, ...})
// written beside its table, then, where it is accepted, each view
// ({format, name}) of the words, its file among the run's; `parts` the
// bytes of every part of the run made by the workers, whose rows it takes
// in place of making them. {id, part: {index, count}, words, inputs}: that
// part of the run's rows alone. Out: {type: "ready", description}, {type:
// "progress", id, done, total} while a run goes (a part's rows done of
// the whole run's), {type: "search", id, progress} after each point a search
// evaluates, {type: "result", id, result}: {status, stdout, stderr, files}
// of a run, {status, stdout, stderr, part} of a part (part null where the
// study's rows are not shared out).
let flaron = null;
let running = 0;
const waiting = [];

// Called by the program as its rows come.
self.flaronProgress = function (done, total) {
  postMessage({ type: "progress", id: running, done: done, total: total });
};

// Called by the program after each point a search (the optimiser)
// evaluates: its iteration and the best figures so far.
self.flaronSearch = function (progress) {
  postMessage({ type: "search", id: running, progress: progress });
};

function wholeRun(message) {
  const parts = message.parts || [];
  const result = flaron.run([...message.words, ...(message.files || [])], message.inputs || {},
                            message.also || {}, parts);
  for (const view of result.status === 0 ? message.views || [] : []) {
    const viewed = flaron.run([...message.words, "--format", view.format, "-o", view.name],
                              message.inputs || {}, {}, parts);
    if (viewed.status === 0) result.files[view.name] = viewed.files[view.name];
  }
  return result;
}

function handle(message) {
  running = message.id;
  let result;
  try {
    result = message.part
      ? flaron.runPart(message.words, message.inputs || {}, message.part.index, message.part.count)
      : wholeRun(message);
  } catch (error) {
    result = { status: 70, stdout: "", stderr: "flaron: the page's program failed: " + error + "\n", files: {},
               part: null };
  }
  postMessage({ type: "result", id: message.id, result: result });
}

self.onmessage = function (event) {
  if (flaron) {
    handle(event.data);
  } else {
    waiting.push(event.data);
  }
};

FlaronModule().then(function (module) {
  flaron = module;
  postMessage({ type: "ready", description: JSON.parse(module.describe()) });
  for (const message of waiting.splice(0)) handle(message);
});
