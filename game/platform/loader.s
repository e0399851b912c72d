| Loading: the main file at start-up and every further resource by name and id. A resource file is a
| 6-byte header (flags, 24-bit length, kind) and its payload, stored plain or run-length packed, the packed
| form optionally in eight interleaved passes; the main file (kind 0) has a 16-byte partition header in
| between, from which the data heap is laid out. The payload goes to the top of the resource heap and is
| registered there, which also converts its images and sounds. Files are reached through the game's file
| layer, which stops the game on any failure.

	at	0x46cac
	.set	INPUT_BYTES, 30000		| the unpacker's input buffer, from g_back_plane0
	.set	PLAIN_OPEN, 2			| the file layer's flags for a plain open
| The start-up load: the main file "MAIN.AO" (opened as "MAIN.CO"), the partition and the master instance;
| the palette is also to be loaded into the colour registers at the next vertical blank. No register is
| kept.
R_046cac:
	jsr	0x40c8a				| A0 := the main file's name
	movem.l	d0-d7/a0-a6,-(a7)
	bsr.w	0x44db8				| the palette upload at the next vertical blank
	movem.l	(a7)+,d0-d7/a0-a6
	moveq	#0,d2				| id 0: after the rewrite of its name, the main file
	bra.w	R_046e64

| The main file, entered from the load by name for id 0 (A0 = the rewritten name): its file header.
E_046cc4:
	move.w	#PLAIN_OPEN,d0
	bsr.w	R_0474ae
	lea	g_header_buffer.l,a1
	moveq	#FILE_HEADER_BYTES,d1
	bsr.w	R_0475c2
| Entered here too for any file whose header names it the main file: its partition header.
E_046cd8:
	lea	(g_header_buffer + FILE_HEADER_BYTES).l,a1
	moveq	#MASTER_HEADER_BYTES,d1
	bsr.w	R_0475c2
| The partition, upwards from g_heap_start: the registry (4 bytes an entry), the instance table (6 bytes
| a slot), the instance heap (ending at the next multiple of 16 above its bytes), the sprite node area (36
| bytes a node, three of them reserved) and the resource heap, whose end becomes g_heap_end when that is
| lower.
	move.w	MH_MAX_RESOURCES(a1),g_resource_max.l
	move.l	g_heap_start.l,d0
	move.l	d0,g_resource_registry.l
	move.l	d0,g_resource_registry_end.l
	move.w	MH_MAX_RESOURCES(a1),d1
	mulu.w	#4,d1
	add.l	d1,d0
	move.l	d0,g_instance_table.l
	move.w	MH_MAX_INSTANCES(a1),g_instance_max.l
	move.w	MH_MAX_INSTANCES(a1),d1
	mulu.w	#SLOT_BYTES,d1
	add.l	d1,d0
	move.l	d0,g_instance_heap.l
	move.l	d0,g_instance_heap_top.l
	add.l	MH_INSTANCE_HEAP(a1),d0
	ori.w	#15,d0
	addq.l	#1,d0
	move.l	d0,g_instance_heap_end.l
	move.l	MH_EXTRA_NODES(a1),d1
	addq.l	#3,d1
	mulu.w	#NODE_BYTES,d1			| the node count taken modulo 65,536
	add.l	d1,d0
	move.l	d0,g_node_area_end.l
	move.l	d0,g_resource_heap.l
	move.l	d0,g_resource_heap_top.l
	add.l	MH_RESOURCE_HEAP(a1),d0
	cmp.l	g_heap_end.l,d0
	bhi.b	1f
	move.l	d0,g_heap_end.l
1:	bsr.w	R_0471de
	bsr.w	R_046dd6
| The payload, registered; then the master instance on it, with handle 0 (slot 0 is never on the free
| list) and the first View.
	move.l	(g_header_buffer + FILE_LENGTH).l,d1
	andi.l	#0xffffff,d1
	subi.l	#FILE_HEADER_BYTES + MASTER_HEADER_BYTES,d1
	bsr.w	E_046ed6
	moveq	#0,d1
	bsr.w	R_047318
	clr.w	INST_VIEW(a0)
	move.l	a0,g_master_instance.l
	rts
	.org	0x46dd6

| The sprite node area, from g_instance_heap_end to g_node_area_end, 36 bytes a node, each named by its
| signed offset from g_node_table (the area's start + $8000). Node 0 is the screen's anchor with the box
| 0,0-319,199, node 1 the scratch node, node 2 the overlay node (hidden, not in use); every further node
| goes on the free list in address order, the last one ending it. Nothing else is written: the area holds
| what memory held. D0, A0 and A1 are kept.
R_046dd6:
	movem.l	d0/a0-a1,-(a7)
	movea.l	g_instance_heap_end.l,a0	| node 0
	move.l	a0,d0
	addi.l	#0x8000,d0
	move.l	d0,g_node_table.l
	move.w	#NODE_FIRST,g_screen_anchor.l
	clr.l	NODE_SX(a0)
	move.w	#319,NODE_WX(a0)
	move.w	#199,NODE_WY(a0)
	move.w	#NODE_FIRST + NODE_BYTES,g_scratch_node.l
	clr.b	NODE_BYTES + NODE_LAYER(a0)
	move.w	#NODE_FIRST + 2 * NODE_BYTES,g_overlay_node.l
	clr.l	2 * NODE_BYTES + NODE_SX(a0)
	move.b	#NODE_HIDDEN,2 * NODE_BYTES + NODE_STATE(a0)
	clr.b	g_overlay_on.l
	movea.l	g_node_area_end.l,a1
	lea	3 * NODE_BYTES(a0),a0		| node 3, the first free one
	move.w	#NODE_FIRST + 3 * NODE_BYTES,d0
	cmpa.l	a1,a0
	bcs.b	1f
	moveq	#0,d0				| an area of the reserved nodes alone: no free node
1:	move.w	d0,g_node_free.l
	beq.b	4f
2:	lea	NODE_BYTES(a0),a0
	cmpa.l	a1,a0
	bcc.b	3f
	addi.w	#NODE_BYTES,d0
	move.w	d0,NODE_NEXT - NODE_BYTES(a0)
	bra.b	2b
3:	clr.w	NODE_NEXT - NODE_BYTES(a0)	| the last node ends the list
4:	movem.l	(a7)+,d0/a0-a1
	rts
	.org	0x46e64

| Load by name and id. A0 = the file's name, D2.w = the resource's id (0: the main file). The name is
| copied into the current string buffer with the character after its last '.' replaced by 'C' ('A' before
| start-up has set g_platform_flag), so "MAIN.AO" opens "MAIN.CO"; a name without a '.', or with nothing
| after its last one, is opened as it is. An id already registered returns at once with A1 = its resource
| and nothing opened; otherwise the file is read to the top of the resource heap and registered, A1 = the
| new resource. A file whose header names it the main file takes the main file's path whatever the id.
| D0, D1, A0 and A1 change, D2 too for the main file; the caller's name stays as it was.
R_046e64:
	move.l	a2,-(a7)
	movea.l	g_string_buffers.l,a1
	suba.l	a2,a2				| no '.' yet
1:	move.b	(a0)+,d0
	move.b	d0,(a1)+
	beq.b	2f
	cmpi.b	#'.',d0
	bne.b	1b
	movea.l	a1,a2				| just after the last '.' so far
	bra.b	1b
2:	move.l	a2,d0
	beq.b	3f
	tst.b	(a2)
	beq.b	3f
	move.b	#'C',(a2)
	tst.b	g_platform_flag.l
	bne.b	3f
	move.b	#'A',(a2)
3:	movea.l	(a7)+,a2
	movea.l	g_string_buffers.l,a0
	tst.w	d2
	beq.w	E_046cc4
	bsr.w	R_047198
	beq.b	9f				| loaded already
	move.w	#PLAIN_OPEN,d0
	bsr.w	R_0474ae
	lea	g_header_buffer.l,a1
	moveq	#FILE_HEADER_BYTES,d1
	bsr.w	R_0475c2
	tst.w	(g_header_buffer + FILE_KIND).l
	beq.w	E_046cd8
	move.l	(g_header_buffer + FILE_LENGTH).l,d1
	andi.l	#0xffffff,d1
	subq.l	#FILE_HEADER_BYTES,d1
| The payload of the open file, D1 bytes, read or unpacked to the top of the resource heap, the file closed
| and the payload registered: A1 = the new resource. A payload that does not fit below g_heap_end stops the
| game before any of it is written.
E_046ed6:
	movea.l	g_resource_heap_top.l,a1
4:	move.l	d1,d0
	addq.l	#1,d0
	bclr	#0,d0				| rounded up to even, as the registry takes it
	add.l	a1,d0
	cmp.l	g_heap_end.l,d0
	ble.b	5f
	move.w	#FATAL_RESOURCE_HEAP,d0
	jsr	R_047848.l
	bra.b	4b
5:	move.b	(g_header_buffer + FILE_FLAGS).l,g_file_flags.l
	bmi.b	6f				| packed
	bsr.w	R_0475c2
	bra.b	7f
6:	bsr.w	R_046f28
7:	movem.l	d1/a1,-(a7)
	bsr.w	R_047538				| close
	movem.l	(a7)+,d1/a1
	bra.w	R_04721a
9:	rts

| Two bytes that are no code: the unpacker after them starts on a long-word boundary.
	at	0x46f26
unpacker_align:
	.word	0

	at	0x46f28
| Run-length unpacking of the open file's payload into [A1, A1 + D1), by g_file_flags (bit 6: eight
| interleaved passes). Items open with a control byte c: $00-$7F copy the next c bytes ($00: 65,536),
| $80-$FF repeat the next byte c - $80 times ($80: 65,536). Pass p writes the offsets p, p + step, ...
| below the end, and an item may run on from one pass into the next. There is no end marker: the first
| byte produced after the last pass ends the unpacking. The input is the 30,000 bytes from g_back_plane0,
| refilled from the file. Every register is kept; the unpacked data gets the data fix before they are
| restored.
|   A2 start, A3 end, A4 output, A5 input, A6 input end, D5 item count, D6 step, D7 passes left.
R_046f28:
	movem.l	d0-d7/a0-a6,-(a7)
	movea.l	a1,a2
	movea.l	a1,a3
	adda.l	d1,a3
	movea.l	a3,a4				| at the end: the first byte begins pass 0
	moveq	#1,d6
	btst	#FILE_INTERLEAVE_BIT,g_file_flags.l
	beq.b	1f
	moveq	#8,d6
1:	move.w	d6,g_unpack_step.l
	move.w	d6,d7
	movea.l	g_back_plane0.l,a6
	lea	INPUT_BYTES(a6),a6
	movea.l	a6,a5				| used up: the first read fills it
2:	bsr.w	R_046fa0
	moveq	#0,d5
	move.b	d0,d5
	bmi.b	4f
	subq.w	#1,d5				| a literal of c bytes
3:	bsr.w	R_046fa0
	bsr.w	R_046fc2
	dbf	d5,3b
	bra.b	2b
4:	andi.b	#0x7f,d5
	subq.w	#1,d5				| a repeat, c - $80 times
	bsr.w	R_046fa0
5:	bsr.w	R_046fc2
	dbf	d5,5b
	bra.b	2b
	.org	0x46f9a
| The end, reached from the byte writer.
E_046f9a:
	movem.l	(a7)+,d0-d7/a0-a6
|@ call hook_fix_l6
	rts
	.org	0x46fa0

| The unpacker's next input byte, in D0; the buffer is refilled from the file, 30,000 bytes at a time, when
| it is used up. At the end of the file fewer bytes come, and the rest of the buffer keeps what it held.
R_046fa0:
	cmpa.l	a6,a5
	bcs.b	1f
	movea.l	g_back_plane0.l,a1
	movea.l	a1,a5
	move.l	#INPUT_BYTES,d1
	bsr.w	R_0475c2
1:	move.b	(a5)+,d0
	rts
	.org	0x46fc2

| The unpacker's byte writer: D0 is stored at the output, which moves on by the step. When a pass has
| reached the end the next one begins at the next offset, its first byte stored without a test; the byte
| produced after the last pass is dropped and ends the unpacking, abandoning the item being written.
R_046fc2:
	cmpa.l	a3,a4
	bcs.b	1f
	movea.l	a2,a4
	adda.l	d6,a4
	suba.w	d7,a4				| start + step - passes left
	subq.w	#1,d7
	bmi.b	2f
1:	move.b	d0,(a4)
	adda.l	d6,a4
	rts
2:	addq.l	#4,a7				| the item loop's return address
	bra.b	E_046f9a
	.org	0x46fe6

| Unloading a resource, entered by a jump from the UNLOAD statement: D2.w = the id; A6, A3, D4 and D5 are
| the running instance's variable base, script PC, call-stack index and handle. The id -1, the running
| instance's own id and an id that is not loaded are refused and nothing changes. Otherwise every
| instance of the resource is killed, the resource heap closes over the gap the resource leaves (up to the
| next resource above it, or the heap top), and every address into the moved part that the engine keeps
| comes down with it: the registry, the other instances' resource, pc and call-stack frames, the frame
| handles of the sprite nodes in the Views' draw chains and of the scratch and overlay nodes, and A3.
| The instances are killed, and the others' addresses lowered, before anything moves: a kill measures the
| block by the stack, queue and variable sizes in its resource's header, which the move would cover with
| the header of the resource above.
| The running instance's frames are taken from its live D4, so that frames pushed in this very turn,
| and those of a running section, return into the moved script too. The master instance's resource lies
| at the bottom of the heap, below any gap, and is not examined. The music and the samples whose data
| lies from the gap up are stopped first: nothing relocates the player's addresses. D0-D4 and A0-A2 are
| kept.
|   D6 = G, the gap's first byte; D7 = its size.
unload_resource_046fe6:
	movem.l	d0-d3/d6-d7/a0-a2,-(a7)
	cmpi.w	#-1,d2
	beq.w	9f
	cmp.w	INST_ID(a6),d2
	beq.w	9f
	jsr	R_047198.l
	bne.w	9f
| The gap runs from the resource to the lowest registered resource above it, or to the heap top.
	move.l	a1,d6
	jsr	stop_moved_sounds_045780.l	| the music and samples cannot follow their data
	move.l	g_resource_heap_top.l,d7
	movea.l	g_resource_registry.l,a0
	move.l	g_resource_registry_end.l,d1
1:	cmpa.l	d1,a0
	bcc.b	2f
	move.l	(a0)+,d3
	cmp.l	d6,d3
	bls.b	1b
	cmp.l	d7,d3
	bcc.b	1b
	move.l	d3,d7
	bra.b	1b
2:	sub.l	d6,d7				| the gap's size
| The registry loses the resource's entry (D0.w = 4 x its index); the entries above G come down.
	movea.l	g_resource_registry.l,a0
	andi.l	#0xffff,d0
	adda.l	d0,a0
	move.l	g_resource_registry_end.l,d1
	subq.l	#4,d1
	move.l	d1,g_resource_registry_end.l
	subq.w	#1,g_resource_count.l
	bra.b	6f
5:	move.l	4(a0),(a0)+
6:	cmpa.l	d1,a0
	bcs.b	5b
	movea.l	g_resource_registry.l,a0
7:	cmpa.l	d1,a0
	bcc.b	10f
	cmp.l	(a0)+,d6
	bcc.b	7b
	sub.l	d7,-4(a0)
	bra.b	7b
| The active list from the master's successor, D3 the handle before the one examined. An instance of
| the resource is killed, with every register but D3 (the killed one's predecessor, which the kill
| answers) and A6 (which follows the running instance's block) kept around it; the walk goes on from
| the predecessor. An instance whose resource lies at or above the gap comes down with it: its resource,
| its pc and every frame of its call stack up to the message queue, whose size its resource's header,
| not yet moved, gives.
10:	moveq	#0,d3
11:	movea.l	g_instance_table.l,a0
	move.w	SLOT_NEXT(a0,d3.w),d0
	beq.b	15f
	movea.l	0(a0,d0.w),a1
	cmp.w	INST_ID(a1),d2
	bne.b	12f
	movem.l	d0-d2/d4-d7/a0-a5,-(a7)
	jsr	R_0473f8.l
	movem.l	(a7)+,d0-d2/d4-d7/a0-a5
	bra.b	11b
12:	move.w	d0,d3
	move.l	INST_RESOURCE(a1),d1
	cmp.l	d6,d1
	bcs.b	11b
	movea.l	d1,a2
	sub.l	d7,d1
	move.l	d1,INST_RESOURCE(a1)
	sub.l	d7,INST_PC(a1)
	move.w	RES_QUEUE_BYTES(a2),d1
	addi.w	#INST_HEADER_BYTES,d1
	neg.w	d1				| the call stack ends where the queue begins
	move.w	INST_SP(a1),d0
	cmp.w	d5,d3
	bne.b	14f
	move.w	d4,d0				| the running instance: from its live index
	bra.b	14f
13:	sub.l	d7,0(a1,d0.w)
	addq.w	#4,d0
14:	cmp.w	d1,d0
	blt.b	13b
	bra.b	11b
| A frame handle at A2: an address above G comes down by the gap's size in its low 24 bits; the top
| byte, the frame's flags, stays.
21:	move.l	(a2),d2
	andi.l	#0xffffff,d2
	cmp.l	d6,d2
	bls.b	22f
	sub.l	d7,d2
	rol.l	#8,d2
	move.b	(a2),d2
	ror.l	#8,d2
	move.l	d2,(a2)
22:	rts
| The two frame handles of node D1 (A1 = g_node_table).
20:	lea	NODE_HANDLE(a1,d1.w),a2
	bsr.b	21b
	lea	NODE_NEW_HANDLE(a1,d1.w),a2
	bra.b	21b
| Everything above the gap moves down over it, a word at a time.
15:	movea.l	d6,a1
	lea	0(a1,d7.l),a0
	move.l	g_resource_heap_top.l,d3
	bra.b	4f
3:	move.w	(a0)+,(a1)+
4:	cmpa.l	d3,a0
	bcs.b	3b
	move.l	a1,g_resource_heap_top.l
| The nodes of every View's draw chain (every View defined stays in the active View list, hidden or
| shown), after its anchor; then the scratch node and the overlay node.
	movea.l	g_master_instance.l,a0
	movea.l	g_node_table.l,a1
	move.w	g_active_views.l,d0
	bra.b	18f
16:	move.w	VIEW_ANCHOR(a0,d0.w),d1
17:	move.w	NODE_DRAW_NEXT(a1,d1.w),d1
	beq.b	19f
	bsr.b	20b
	bra.b	17b
19:	move.w	VIEW_NEXT(a0,d0.w),d0
18:	bne.b	16b
	move.w	g_scratch_node.l,d1
	bsr.b	20b
	move.w	g_overlay_node.l,d1
	bsr.b	20b
| The statement loop goes on at the same place of a script that moved.
	cmpa.l	d6,a3
	bcs.b	9f
	suba.l	d7,a3
9:	movem.l	(a7)+,d0-d3/d6-d7/a0-a2
	rts

| The stretch between the unloader and the registry search: no statement, routine or table leads here,
| and it only returns.
	at	0x4715e
R_04715e:
	rts
