// Writes the small 3DM files under tests/fixtures/rhino3dm/ with the rhino3dm package, the
// peer the 3DM reader is checked against. Run by hand, never by the build or CI:
//   mkdir /tmp/peer && cd /tmp/peer && npm install rhino3dm@8
//   NODE_PATH=/tmp/peer/node_modules node tools/make_3dm_peer_fixtures.js tests/fixtures/rhino3dm
// Each file is one model in millimetres written in one archive version: two layers
// ("Curves" red, "Surfaces" hidden), a line (0,0,0)-(25.4,0,0), a degree-3 NURBS curve of five
// points, a point (10,20,30), a bicubic 4x4 NURBS surface, an arc (not converted), a point
// coloured by the object and a locked point.
const fs = require('fs');
const path = require('path');
const rhino3dm = require('rhino3dm');

rhino3dm().then((rhino) => {
  const out = process.argv[2] || '.';
  for (const version of [2, 3, 4, 5, 6, 7, 8]) {
    const doc = new rhino.File3dm();
    doc.settings().modelUnitSystem = rhino.UnitSystem.Millimeters;
    const curves = new rhino.Layer();
    curves.name = 'Curves';
    curves.color = { r: 255, g: 0, b: 0, a: 255 };
    const surfaces = new rhino.Layer();
    surfaces.name = 'Surfaces';
    surfaces.color = { r: 0, g: 0, b: 255, a: 255 };
    surfaces.visible = false;
    const li0 = doc.layers().add(curves);
    const li1 = doc.layers().add(surfaces);

    const onCurves = new rhino.ObjectAttributes();
    onCurves.layerIndex = li0;
    const onSurfaces = new rhino.ObjectAttributes();
    onSurfaces.layerIndex = li1;

    doc.objects().addLine([0, 0, 0], [25.4, 0, 0], onCurves);
    const nurbs = rhino.NurbsCurve.create(false, 3,
      [[0, 0, 0], [10, 10, 0], [20, -10, 5], [30, 10, 0], [40, 0, 0]]);
    doc.objects().addCurve(nurbs, onCurves);
    doc.objects().addPoint([10, 20, 30], onCurves);

    const s = rhino.NurbsSurface.create(3, false, 4, 4, 4, 4);
    for (let i = 0; i < 4; i++)
      for (let j = 0; j < 4; j++)
        s.points().set(i, j, [i * 10, j * 10, (i === 1 || i === 2) && (j === 1 || j === 2) ? 8 : 0, 1]);
    for (let k = 0; k < 6; k++) {
      const t = k < 3 ? 0 : 1;
      s.knotsU().set(k, t);
      s.knotsV().set(k, t);
    }
    doc.objects().addSurface(s, onSurfaces);

    const arc = new rhino.Arc(new rhino.Circle(5), Math.PI / 2);
    doc.objects().addArc(arc, onCurves);

    const coloured = new rhino.ObjectAttributes();
    coloured.layerIndex = li0;
    coloured.colorSource = rhino.ObjectColorSource.ColorFromObject;
    coloured.objectColor = { r: 0, g: 128, b: 0, a: 255 };
    doc.objects().addPoint([1, 2, 3], coloured);

    const locked = new rhino.ObjectAttributes();
    locked.layerIndex = li0;
    locked.mode = rhino.ObjectMode.Locked;
    doc.objects().addPoint([4, 5, 6], locked);

    const options = new rhino.File3dmWriteOptions();
    options.version = version;
    const bytes = doc.toByteArrayOptions(options);
    const name = path.join(out, `peer_v${version}.3dm`);
    fs.writeFileSync(name, Buffer.from(bytes));
    console.log(name, bytes.length);
  }

  // One file of every other class on the default layer, in metres: a poly curve of a line, an
  // arc and a NURBS segment, a polyline, a point cloud of three points, a box brep, a mesh, a
  // plane surface, an extrusion and a point with many attributes; one locked layer.
  const doc = new rhino.File3dm();
  doc.settings().modelUnitSystem = rhino.UnitSystem.Meters;
  // A locked layer with a name beyond ASCII.
  const locked = new rhino.Layer();
  locked.name = '\u00c9bauche \u2192 verrouill\u00e9e';
  locked.locked = true;
  doc.layers().add(locked);
  const attributes = new rhino.ObjectAttributes();
  const poly = new rhino.PolyCurve();
  poly.appendLine(new rhino.Line([0, 0, 0], [1, 0, 0]));
  poly.appendArc(rhino.Arc.createFromPoints([1, 0, 0], [2, 1, 0], [3, 0, 0]));
  poly.appendCurve(rhino.NurbsCurve.create(false, 3, [[3, 0, 0], [4, 1, 0], [5, -1, 0], [6, 0, 0]]));
  doc.objects().addCurve(poly, attributes);
  doc.objects().addPolyline([[0, 0, 0], [1, 1, 0], [2, 0, 0]], attributes);
  const cloud = new rhino.PointCloud();
  cloud.add([0, 0, 1]);
  cloud.add([1, 0, 1]);
  cloud.add([0, 1, 1]);
  doc.objects().addPointCloud(cloud, attributes);
  const box = new rhino.BoundingBox([0, 0, 0], [1, 2, 3]);
  doc.objects().addBrep(rhino.Brep.createFromBoundingBox(box), attributes);
  const mesh = new rhino.Mesh();
  mesh.vertices().add(0, 0, 0);
  mesh.vertices().add(1, 0, 0);
  mesh.vertices().add(1, 1, 0);
  mesh.vertices().add(0, 1, 0);
  mesh.faces().addQuadFace(0, 1, 2, 3);
  doc.objects().addMesh(mesh, attributes);
  const plane = new rhino.PlaneSurface(rhino.Plane.worldXY(), [0, 1], [0, 1]);
  doc.objects().addSurface(plane, attributes);
  const circle = rhino.NurbsCurve.createFromCircle(new rhino.Circle(1));
  doc.objects().addExtrusion(rhino.Extrusion.create(circle, 2, true), attributes);
  // A point with every attribute the item-coded form writes before the colour source set away
  // from its default, then coloured by the object (blue) and hidden.
  const full = new rhino.ObjectAttributes();
  full.name = 'Named point';
  full.url = 'https://example.invalid/point';
  full.materialIndex = 0;
  full.plotColor = { r: 1, g: 2, b: 3, a: 255 };
  full.plotWeight = 0.35;
  full.objectDecoration = rhino.ObjectDecoration.BothArrowhead;
  full.wireDensity = 3;
  full.displayOrder = 2;
  full.castsShadows = false;
  full.colorSource = rhino.ObjectColorSource.ColorFromObject;
  full.objectColor = { r: 0, g: 0, b: 255, a: 255 };
  full.mode = rhino.ObjectMode.Hidden;
  full.plotColorSource = rhino.ObjectPlotColorSource.PlotColorFromObject;
  full.plotWeightSource = rhino.ObjectPlotWeightSource.PlotWeightFromObject;
  full.linetypeSource = rhino.ObjectLinetypeSource.LinetypeFromObject;
  full.materialSource = rhino.ObjectMaterialSource.MaterialFromObject;
  doc.objects().addPoint([7, 8, 9], full);
  const bytes = doc.toByteArray();
  const name = path.join(out, 'peer_classes_v8.3dm');
  fs.writeFileSync(name, Buffer.from(bytes));
  console.log(name, bytes.length);
});
