// The study's form as an engineer reads it, over the fields the page made
// from the description: each labelled in words with its unit, the options
// that stand in place of each other as one choice, the optional ones not
// given folded under "More options", the unit selector converting the
// lengths typed, and each study's inputs kept while another tab is shown.
"use strict";

const flaronForm = (function () {
  const MILLIMETRES = { mm: 1, cm: 10, in: 25.4, m: 1000 };
  const UNIT_WORDS = { ghz: "GHz", deg: "deg", db: "dB" };
  // Keys whose words alone would not say what the value is.
  const WORDS = {
    s: "Phase deviation S", "f-over-d": "Dish f/D", aperture: "Aperture radius", slant: "Slant radius",
    theta: "Angles θ", phi: "Cut planes φ", "fo-factor": "fo / fc", "shape-a": "Shape A", rho: "Shape ρ",
    gamma: "Shape γ = L2 / L1", slots: "Number of slots", best: "Best aperture efficiency",
    levels: "Beamwidth levels", level: "Beamwidth level", sections: "Sections (CSV)",
    "pitch-divisor": "Pitch divisor D", length: "Axial length", "first-depth": "First converter depth",
    "min-slot-ratio": "First slot ratio", "converter-slots": "Converter slots", unit: "Length unit",
    criterion: "Band criterion", points: "Band points", "edge-angle": "Rim half-angle",
  };
  const memory = new Map();  // study -> its form's values

  function isLength(parameter) {
    return /LENGTH/.test(parameter.type) || ["aperture", "slant", "length"].includes(parameter.key);
  }

  function unitOf(parameter, lengthUnit) {
    if (UNIT_WORDS[parameter.unit]) return UNIT_WORDS[parameter.unit];
    if (isLength(parameter)) return lengthUnit;
    if (parameter.key === "s") return "cycles";
    if (parameter.key === "first-depth") return "λc";
    return "";
  }

  function labelOf(parameter, lengthUnit) {
    const words = WORDS[parameter.key] ||
      parameter.key.charAt(0).toUpperCase() + parameter.key.slice(1).replace(/-/g, " ");
    const unit = unitOf(parameter, lengthUnit);
    return unit ? words + " [" + unit + "]" : words;
  }

  function lengthUnitOf(form) {
    const select = form.elements["--unit"];
    return (select && select.value) || "mm";
  }

  function relabel(form, study) {
    const unit = lengthUnitOf(form);
    for (const parameter of study.parameters) {
      const input = form.elements[parameter.option];
      const name = input && input.closest("label").querySelector("span.name");
      if (!name) continue;
      const words = document.createElement("span");
      words.className = "words";
      words.textContent = labelOf(parameter, unit);
      const option = document.createElement("code");
      option.textContent = parameter.option;
      name.replaceChildren(words, option);
    }
  }

  // A length as typed in the new unit: every number of a value, list or
  // range scaled, to 8 significant digits (80.05 mm is 3.1515748 in, and
  // back 80.05 mm); a word (inf, auto, phase-centre@12) stays as it is.
  function converted(text, factor) {
    if (!/^[\d.eE+\-:,\s]+$/.test(text) || !/\d/.test(text)) return text;
    return text.replace(/-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?/g,
                        (number) => String(Number((Number(number) * factor).toPrecision(8))));
  }

  function convertLengths(form, study, from, to) {
    const factor = MILLIMETRES[from] / MILLIMETRES[to];
    for (const parameter of study.parameters) {
      const input = form.elements[parameter.option];
      if (input && isLength(parameter) && input.value) input.value = converted(input.value, factor);
    }
  }

  // Options that stand in place of each other, as their help says ("in
  // place of --f-over-d", "(or --band)"): groups of options.
  function exclusiveGroups(study) {
    const groups = [];
    for (const parameter of study.parameters) {
      const named = /(?:in place of|\(or) (--[a-z0-9-]+)/.exec(parameter.help);
      if (!named || !study.parameters.some((other) => other.option === named[1])) continue;
      const found = groups.find((group) => group.includes(named[1]) || group.includes(parameter.option));
      if (found) {
        for (const option of [named[1], parameter.option]) if (!found.includes(option)) found.push(option);
      } else {
        groups.push([named[1], parameter.option]);
      }
    }
    // Each group where its first option stands in the form, in the form's order.
    const place = (option) => study.parameters.findIndex((p) => p.option === option);
    return groups.map((group) => group.sort((a, b) => place(a) - place(b)));
  }

  function hasValue(input) {
    return input.type === "checkbox" ? input.checked : input.value.trim() !== "";
  }

  function choose(form, group, chosen) {
    for (const option of group) {
      const input = form.elements[option];
      input.disabled = option !== chosen;
      input.closest("label").hidden = option !== chosen;
    }
  }

  function choiceOf(form, group, study, rerun) {
    const set = document.createElement("fieldset");
    set.className = "choice";
    const chosen = group.find((option) => hasValue(form.elements[option])) || "";
    const unit = lengthUnitOf(form);
    for (const option of [...group, ""]) {
      const parameter = study.parameters.find((p) => p.option === option);
      const label = document.createElement("label");
      const radio = document.createElement("input");
      radio.type = "radio";
      radio.name = "choice " + group.join(" ");
      radio.value = option;
      radio.checked = option === chosen;
      radio.addEventListener("change", () => {
        choose(form, group, option);
        rerun();
      });
      label.append(radio, parameter ? labelOf(parameter, unit).replace(/ \[.*\]$/, "") : "neither");
      set.appendChild(label);
    }
    form.elements[group[0]].closest("label").before(set);
    for (const option of group) set.appendChild(form.elements[option].closest("label"));
    choose(form, group, chosen);
  }

  // The optional fields left empty, folded; those given, required, chosen
  // among others or the unit stay in view.
  function fold(form, study, grouped) {
    const more = document.createElement("details");
    more.className = "more";
    const summary = document.createElement("summary");
    summary.textContent = "More options";
    more.appendChild(summary);
    for (const parameter of study.parameters) {
      const input = form.elements[parameter.option];
      if (parameter.required || parameter.key === "unit" || grouped.has(parameter.option) ||
          hasValue(input)) continue;
      more.appendChild(input.closest("label"));
    }
    if (more.children.length > 1) form.appendChild(more);
  }

  // The form the page made for the study, made readable.
  function decorate(form, study, rerun) {
    relabel(form, study);
    const groups = exclusiveGroups(study);
    for (const group of groups) choiceOf(form, group, study, rerun);
    fold(form, study, new Set(groups.flat()));
    const select = form.elements["--unit"];
    if (select) {
      select.dataset.previous = lengthUnitOf(form);
      select.addEventListener("change", () => {
        convertLengths(form, study, select.dataset.previous, lengthUnitOf(form));
        select.dataset.previous = lengthUnitOf(form);
        relabel(form, study);
      });
    }
  }

  return {
    decorate,
    labelOf,
    remember: (name, values) => memory.set(name, values),
    recalled: (name) => memory.get(name) || {},
  };
})();
