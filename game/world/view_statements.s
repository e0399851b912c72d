| The View statements: the setters of the running instance's current View, SELVIEW, SHOWVIEW and
| HIDEVIEW, the active View list and the axis cross product.
|
| A setter evaluates all its operands first; then, when the instance has a current View (its word -$16,
| a View offset, is not 0), it writes the View's fields and marks the View changed, so that the renderer
| brings it up to date at the next frame. Without a current View the operands are consumed and nothing
| is written. With three operands the first two wait on the stack while the next is evaluated.

| VIEWMOVE E E E: the camera step of the next frame := E1, E2, E3. The last step written is the one the
| next frame applies.
	at	0x42948
R_042948:
	bsr.w	E_042a92
	beq.b	1f
	movem.w	d1/d6-d7,VIEW_STEP(a0)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
1:	rts

| VIEWMOVETO E E E: the camera step := the way from the camera, where it stands now, to (E1, E2, E3).
	at	0x42976
R_042976:
	bsr.w	E_042a92
	beq.b	1f
	sub.w	VIEW_CAMERA(a0),d1
	sub.w	VIEW_CAMERA+2(a0),d6
	sub.w	VIEW_CAMERA+4(a0),d7
	movem.w	d1/d6-d7,VIEW_STEP(a0)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
1:	rts

| SELVIEW w16: the instance's current View := w16; 0 leaves it without one.
	at	0x429b4
R_0429b4:
	move.b	(a3)+,INST_VIEW(a6)
	move.b	(a3)+,INST_VIEW+1(a6)
	rts

| VIEWCENTRE E E: the screen point that projected positions are counted from.
	at	0x429c8
R_0429c8:
	bsr.w	R_045eba
	bsr.w	R_045eac
	bsr.w	E_042aa6
	beq.b	1f
	move.w	d7,VIEW_CENTRE_X(a0)
	move.w	d6,VIEW_CENTRE_Y(a0)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
1:	rts

| VIEWSIZE E E: the View box's width and height. The anchor box that clips the View's drawing stays as
| DEFVIEW made it.
	at	0x429ee
R_0429ee:
	bsr.w	R_045eba
	bsr.w	R_045eac
	bsr.w	E_042aa6
	beq.b	1f
	move.w	d7,VIEW_WIDTH(a0)
	move.w	d6,VIEW_HEIGHT(a0)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
1:	rts

| VIEWORIGIN E E: the View box's left column and top row; the anchor box stays as DEFVIEW made it.
	at	0x42a14
R_042a14:
	bsr.w	R_045eba
	bsr.w	R_045eac
	bsr.w	E_042aa6
	beq.b	1f
	move.w	d7,VIEW_LEFT(a0)
	move.w	d6,VIEW_TOP(a0)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
1:	rts

| VIEWAXISA E E E: axis row A := the low bytes of E1, E2, E3. Row C keeps its value until the next
| VIEWAXISB.
	at	0x42a3a
R_042a3a:
	bsr.w	E_042a92
	beq.b	1f
	move.b	d1,VIEW_AXIS_A(a0)
	move.b	d6,VIEW_AXIS_A+1(a0)
	move.b	d7,VIEW_AXIS_A+2(a0)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
1:	rts

| VIEWAXISB E E E: axis row B := the low bytes of E1, E2, E3, and row C := A x B.
	at	0x42a74
R_042a74:
	jsr	E_042a92.l
	beq.b	1f
	move.b	d1,VIEW_AXIS_B(a0)
	move.b	d6,VIEW_AXIS_B+1(a0)
	move.b	d7,VIEW_AXIS_B+2(a0)
	bsr.w	R_042bea
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
1:	rts

| The setters' common steps. E_042a92 evaluates three operands, D1 := E1, D6 := E2, D7 := E3, the first
| two waiting on the stack meanwhile, and goes on as E_042aa6: A0 := the instance's current View, Z set
| when it has none (-$16 = 0). Both change D0 and A0.
E_042a92:
	bsr.w	R_045eba
	move.w	d7,-(a7)
	bsr.w	R_045eba
	move.w	d7,-(a7)
	bsr.w	R_045eba
	move.w	(a7)+,d6
	move.w	(a7)+,d1
E_042aa6:
	move.w	INST_VIEW(a6),d0
	beq.b	1f
	movea.l	g_master_instance.l,a0
	adda.w	d0,a0
1:	rts

| VIEWPERSP E E E: persp_shift := E1, max_level := E2 - 1 (E2 counts the size levels), then
| default_shift := E3. E3 is evaluated after the first two fields are written, with or without a
| current View.
	at	0x42b04
R_042b04:
	bsr.w	R_045eba
	bsr.w	R_045eac
	bsr.w	E_042aa6
	beq.b	1f
	move.b	d7,VIEW_PERSP_SHIFT(a0)
	subq.b	#1,d6
	move.b	d6,VIEW_MAX_LEVEL(a0)
1:	bsr.w	R_045eba
	bsr.w	E_042aa6
	beq.b	2f
	move.b	d7,VIEW_DEFAULT_SHIFT(a0)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
2:	rts

| VIEWSHIFT E: the right shift of projected x and y.
	at	0x42b3e
R_042b3e:
	bsr.w	R_045eba
	bsr.w	E_042aa6
	beq.b	1f
	move.b	d7,VIEW_OUT_SHIFT(a0)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0)
1:	rts

| Statements $C8 and $C9: nothing.
	at	0x42b5c
R_042b5c:
	rts
R_042b5e:
	rts

| SHOWVIEW w16: the View is shown, marked changed and moved to the tail of the active list, where it is
| drawn last.
R_042b60:
	move.b	(a3)+,d0
	lsl.w	#8,d0
	move.b	(a3)+,d0
	movea.l	g_master_instance.l,a0
	bclr	#VIEW_HIDDEN_BIT,VIEW_FLAGS(a0,d0.w)
	bset	#VIEW_CHANGED_BIT,VIEW_FLAGS(a0,d0.w)
	bsr.b	R_042bba
	bsr.b	R_042b96
	rts

| HIDEVIEW w16: the View is hidden; it stays on the list, unmarked.
	at	0x42b82
R_042b82:
	move.b	(a3)+,d0
	lsl.w	#8,d0
	move.b	(a3)+,d0
	movea.l	g_master_instance.l,a0
	bset	#VIEW_HIDDEN_BIT,VIEW_FLAGS(a0,d0.w)
	rts

| A0 = the master variable base, D0 = a View offset: the View goes to the tail of the active list.
| Changes D1 and D2.
R_042b96:
	clr.w	VIEW_NEXT(a0,d0.w)
	move.w	g_active_views.l,d1
	bne.b	1f
	move.w	d0,g_active_views.l
	rts
1:	move.w	d1,d2
	move.w	VIEW_NEXT(a0,d2.w),d1
	bne.b	1b
	move.w	d0,VIEW_NEXT(a0,d2.w)
	rts

| A0 = the master variable base, D0 = a View offset: the View leaves the active list; a View that is not
| on it leaves the list as it was. The View's own link is kept. Changes D2, and the low word of D1, which
| holds the View when it was on the list and 0 when it was not (DEFVIEW tells the two cases apart so).
	at	0x42bba
R_042bba:
	move.w	g_active_views.l,d1
	beq.b	2f
	cmp.w	d0,d1
	bne.b	1f
	move.w	VIEW_NEXT(a0,d0.w),g_active_views.l
	rts
1:	move.w	d1,d2
	move.w	VIEW_NEXT(a0,d2.w),d1
	beq.b	2f
	cmp.w	d0,d1
	bne.b	1b
	move.w	VIEW_NEXT(a0,d0.w),VIEW_NEXT(a0,d2.w)
2:	rts

| A0 = a View: axis row C := A x B. Each component is the difference of two signed byte products, of
| which only the low byte is kept. Changes D0-D2.
	at	0x42bea
R_042bea:
	move.b	VIEW_AXIS_A+1(a0),d0		| C.x := A.y B.z - B.y A.z
	ext.w	d0
	move.b	VIEW_AXIS_B+2(a0),d1
	ext.w	d1
	muls.w	d1,d0
	move.b	VIEW_AXIS_B+1(a0),d1
	ext.w	d1
	move.b	VIEW_AXIS_A+2(a0),d2
	ext.w	d2
	muls.w	d2,d1
	sub.w	d1,d0
	move.b	d0,VIEW_AXIS_C(a0)
	move.b	VIEW_AXIS_A+2(a0),d0		| C.y := A.z B.x - B.z A.x
	ext.w	d0
	move.b	VIEW_AXIS_B(a0),d1
	ext.w	d1
	muls.w	d1,d0
	move.b	VIEW_AXIS_B+2(a0),d1
	ext.w	d1
	move.b	VIEW_AXIS_A(a0),d2
	ext.w	d2
	muls.w	d2,d1
	sub.w	d1,d0
	move.b	d0,VIEW_AXIS_C+1(a0)
	move.b	VIEW_AXIS_A(a0),d0		| C.z := A.x B.y - B.x A.y
	ext.w	d0
	move.b	VIEW_AXIS_B+1(a0),d1
	ext.w	d1
	muls.w	d1,d0
	move.b	VIEW_AXIS_B(a0),d1
	ext.w	d1
	move.b	VIEW_AXIS_A+1(a0),d2
	ext.w	d2
	muls.w	d2,d1
	sub.w	d1,d0
	move.b	d0,VIEW_AXIS_C+2(a0)
	rts
